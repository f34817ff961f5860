#include "views/settings/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "foundation/Preferences.h"
#include "views/kit/HairlineRule.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {
constexpr int formWidthMargin = 20;
constexpr int groupRadius = 8;
}  // namespace

SettingsGroup::SettingsGroup(QWidget* parent) : QFrame(parent), rows_(new QVBoxLayout(this)) {
    rows_->setContentsMargins(12, 6, 12, 6);
    rows_->setSpacing(6);
}

void SettingsGroup::addRow(QWidget* row) {
    if (rows_->count() > 0) {
        auto* rule = new HairlineRule(this);
        rows_->addWidget(rule);
        rule->setVisible(!row->isHidden());
        rules_.insert(row, rule);
        row->installEventFilter(this);
    }
    rows_->addWidget(row);
}

bool SettingsGroup::eventFilter(QObject* watched, QEvent* event) {
    // A row shown or hidden by its page takes its hairline with it: a
    // hidden one would leave two hairlines and an empty row between them.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        if (QWidget* rule = rules_.value(watched)) rule->setVisible(event->type() == QEvent::ShowToParent);
    return QFrame::eventFilter(watched, event);
}

void SettingsGroup::addRow(QLayout* row) {
    auto* holder = new QWidget(this);
    holder->setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    addRow(holder);
}

void SettingsGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = Theme::of(*this);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), groupRadius, groupRadius);
    painter.fillPath(box, theme.faintFill());
    painter.setPen(QPen(theme.hairline(), 1));
    painter.drawPath(box);
}

SettingsForm::SettingsForm(const QString& objectName, QWidget* parent)
    : QScrollArea(parent), content_(new QWidget), sections_(new QVBoxLayout(content_)) {
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's own background shows through.
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    sections_->setContentsMargins(formWidthMargin, 16, formWidthMargin, 20);
    sections_->setSpacing(6);
    sections_->addStretch(1);
    setWidget(content_);
    // The thin bars of the palette, clear of the panel's rounded corner.
    OverlayScrollBars::apply(*this);
}

SettingsGroup* SettingsForm::addSection(const QString& header, const QString& footer) {
    const int at = sections_->count() - 1;  // before the stretch
    int position = at;
    if (sections_->count() > 1) sections_->insertSpacing(position++, 12);
    if (!header.isEmpty()) {
        auto* title = new QLabel(header, content_);
        title->setTextFormat(Qt::PlainText);
        title->setFont(Theme::font(13, QFont::DemiBold));
        title->setAccessibleName(header);
        sections_->insertWidget(position++, title);
    }
    auto* group = new SettingsGroup(content_);
    sections_->insertWidget(position++, group);
    if (!footer.isEmpty()) sections_->insertWidget(position++, settingsCaption(footer, content_));
    return group;
}

QLabel* settingsCaption(const QString& text, QWidget* parent) {
    QLabel* label = wrappingLabel(parent, text, Theme::captionFont(), Theme::of(*parent).secondary());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget* withCaption(QWidget* control, const QString& caption, QWidget* parent) {
    return withCaption(control, settingsCaption(caption, parent), parent);
}

QWidget* withCaption(QWidget* control, QLabel* caption, QWidget* parent) {
    auto* stack = new QWidget(parent);
    auto* layout = new QVBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    control->setParent(stack);
    caption->setParent(stack);
    layout->addWidget(control);
    layout->addWidget(caption);
    return stack;
}

QWidget* labelledRow(QWidget* label, QWidget* value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label->setParent(row);
    value->setParent(row);
    layout->addWidget(label, 1);
    layout->addWidget(value, 0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

QWidget* labelledRow(const QString& label, QWidget* value, QWidget* parent) {
    auto* text = new QLabel(label, parent);
    text->setTextFormat(Qt::PlainText);
    if (value->accessibleName().isEmpty()) value->setAccessibleName(label);
    return labelledRow(text, value, parent);
}

QCheckBox* boundToggle(Preferences& preferences, const Setting<bool>& setting, const QString& text,
                       QWidget* parent) {
    auto* toggle = new QCheckBox(text, parent);
    toggle->setObjectName(setting.key);
    toggle->setAccessibleName(text);
    toggle->setChecked(preferences.get(setting));
    QObject::connect(toggle, &QCheckBox::toggled, toggle, [&preferences, setting](bool on) {
        if (preferences.get(setting) != on) preferences.set(setting, on);
    });
    preferences.subscribe(setting, toggle, [toggle](bool on) {
        if (toggle->isChecked() != on) toggle->setChecked(on);
    });
    return toggle;
}

QComboBox* boundChoice(Preferences& preferences, const Setting<qint64>& setting,
                       const QList<QPair<QString, qint64>>& options, const QString& accessibleName,
                       QWidget* parent) {
    auto* menu = new QComboBox(parent);
    menu->setObjectName(setting.key);
    menu->setAccessibleName(accessibleName);
    for (const auto& [title, value] : options) menu->addItem(title, value);
    const auto show = [menu](qint64 value) { menu->setCurrentIndex(menu->findData(value)); };
    show(preferences.get(setting));
    QObject::connect(menu, &QComboBox::activated, menu, [&preferences, setting, menu](int index) {
        if (index >= 0) preferences.set(setting, menu->itemData(index).toLongLong());
    });
    preferences.subscribe(setting, menu, show);
    return menu;
}

}  // namespace stashwell
