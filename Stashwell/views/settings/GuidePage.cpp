#include "views/settings/GuidePage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "views/kit/OverlayScrollBars.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/settings/GuideContent.h"

namespace stashwell {

namespace {

constexpr int groupRadius = 8;
constexpr int rowPadding = 10;

// A group of the form: rows on a faint rounded card, a hairline between two
// rows.
class FormGroup final : public QWidget {
public:
    explicit FormGroup(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
        rows_->setContentsMargins(12, 0, 12, 0);
        rows_->setSpacing(0);
    }

    void addRow(QWidget* row) {
        if (rows_->count() > 0) {
            auto* rule = new QFrame(this);
            rule->setFixedHeight(1);
            rule->setAutoFillBackground(true);
            QPalette colours = rule->palette();
            colours.setColor(QPalette::Window, Theme::of(*this).hairline());
            rule->setPalette(colours);
            rows_->addWidget(rule);
        }
        rows_->addWidget(row);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::of(*this).primaryAt(0.08), 1));
        painter.setBrush(Theme::of(*this).faintFill());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), groupRadius, groupRadius);
    }

private:
    QVBoxLayout* rows_;
};

// A wrapping text whose first line sits at the top of its row.
QLabel* topAlignedLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour) {
    QLabel* label = wrappingLabel(parent, text, font, colour);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A key and what it does, their first lines on one baseline.
QWidget* guideRow(const GuideRow& entry, QWidget* parent) {
    const Theme& theme = Theme::of(*parent);
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("guideRow"));
    row->setAccessibleName(entry.key + QStringLiteral(": ") + entry.description);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, rowPadding, 0, rowPadding);
    auto* key = topAlignedLabel(row, entry.key, Theme::font(12, QFont::DemiBold), theme.primary());
    key->setObjectName(QStringLiteral("guideKey"));
    key->setFixedWidth(GuidePage::keyColumnWidth);
    auto* description = topAlignedLabel(row, entry.description, Theme::font(13), theme.secondary());
    description->setObjectName(QStringLiteral("guideDescription"));
    // The smaller key sits lower by the difference of the ascents.
    const int drop = QFontMetrics(description->font()).ascent() - QFontMetrics(key->font()).ascent();
    key->setContentsMargins(0, std::max(0, drop), 0, 0);
    layout->addWidget(key, 0, Qt::AlignTop);
    layout->addWidget(description, 1, Qt::AlignTop);
    return row;
}

QLabel* sectionHeader(const QString& title, QWidget* parent) {
    auto* header =
        topAlignedLabel(parent, title, Theme::font(12, QFont::DemiBold), Theme::of(*parent).secondary());
    header->setObjectName(QStringLiteral("guideSectionHeader"));
    header->setContentsMargins(4, 12, 0, 2);
    return header;
}

}  // namespace

GuidePage::GuidePage(const std::function<QWidget*(QWidget* parent)>& markupGuide, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("guidePage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's own background shows through the form.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* form = new QWidget(scroll);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(4);

    auto* buttons = new FormGroup(form);
    auto* buttonRow = new QWidget(buttons);
    auto* buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setContentsMargins(0, rowPadding, 0, rowPadding);
    watch_ = new QPushButton(QStringLiteral("Watch How to Use Stashwell"), buttonRow);
    watch_->setObjectName(QStringLiteral("watchVideo"));
    applyProminentButtonStyle(*watch_, ControlSize::regular);
    connect(watch_, &QPushButton::clicked, this, &GuidePage::videoRequested);
    replay_ = new QPushButton(QStringLiteral("Replay the Welcome Tour"), buttonRow);
    replay_->setObjectName(QStringLiteral("replayTour"));
    connect(replay_, &QPushButton::clicked, this, &GuidePage::tourRequested);
    buttonLayout->addWidget(watch_);
    buttonLayout->addWidget(replay_);
    buttonLayout->addStretch(1);
    buttons->addRow(buttonRow);
    column->addWidget(buttons);

    if (markupGuide) {
        column->addWidget(sectionHeader(QStringLiteral("Mark up screenshots"), form));
        auto* markup = new FormGroup(form);
        QWidget* guide = markupGuide(markup);
        guide->setContentsMargins(0, rowPadding, 0, rowPadding);
        markup->addRow(guide);
        column->addWidget(markup);
    }

    for (const GuideSection& section : guideSections()) {
        column->addWidget(sectionHeader(section.title, form));
        auto* group = new FormGroup(form);
        group->setObjectName(QStringLiteral("guideSection"));
        group->setAccessibleName(section.title);
        for (const GuideRow& entry : section.rows) group->addRow(guideRow(entry, group));
        column->addWidget(group);
    }
    column->addStretch(1);
    scroll->setWidget(form);
    // The scroll area paints what it is given; the panel's background stays.
    form->setAutoFillBackground(false);
    OverlayScrollBars::apply(*scroll);
}

}  // namespace stashwell
