#include "views/list/EmptyStateView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "palette/PaletteScopeDescription.h"
#include "palette/PaletteShortcuts.h"
#include "palette/SearchSession.h"
#include "platform/Symbols.h"
#include "views/kit/KeyHint.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

// A hint of the scope table with the key of each shortcut it names
// ("press {save}") as the table writes it ("press Ctrl+S").
QString withKeyNames(const QString& hint) {
    static const QRegularExpression braced(QStringLiteral("\\{([^}]*)\\}"));
    QString text;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : braced.globalMatch(hint)) {
        text += hint.mid(from, match.capturedStart() - from);
        const std::optional<PaletteShortcut> shortcut = shortcutWithHintName(match.captured(1));
        text += shortcut ? keyText(*shortcut) : match.captured(0);
        from = match.capturedEnd();
    }
    return text + hint.mid(from);
}

// The prominent button: filled with the accent colour, white text.
QPushButton* prominentButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    applyProminentButtonStyle(*button, ControlSize::regular);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A button with the extra space above it that the buttons get.
QWidget* buttonRow(QPushButton* button, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addStretch();
    button->setParent(row);
    layout->addWidget(button);
    layout->addStretch();
    return row;
}

}  // namespace

EmptyStateView::Content EmptyStateView::content(const SearchSession& search, const Preferences& preferences,
                                                bool keysHeard) {
    Content content;
    const QString& query = search.query();
    const bool hasQuery = !query.isEmpty();
    const PaletteScope scope = search.scope();
    const bool importOn = preferences.get(pref::screenshotImportEnabled);

    const PaletteScopeDescription& described = describe(scope);
    if (search.historyUnreadable()) {
        // Not "no matches": the rows could not be read at all.
        content.title = QStringLiteral("Stashwell can't read its history.");
        content.hint = QStringLiteral("The reason is in the diagnostic log.");
        content.symbol = QStringLiteral("exclamationmark.triangle");
        return content;
    } else if (hasQuery) {
        content.title = QStringLiteral("No matches");
        content.hint = QStringLiteral("Nothing matches “") + query + QStringLiteral("”.");
        content.symbol = QStringLiteral("magnifyingglass");
    } else if (search.openFolder()) {
        content.title = QStringLiteral("This folder is empty");
        content.hint = QStringLiteral("Select an item and press ") + keyText(PaletteShortcut::save) +
                       QStringLiteral(" to save it here.");
        content.symbol = described.empty.symbol;
    } else {
        content.title = described.empty.title;
        if (!keysHeard && described.empty.hintWithoutKeys)
            content.hint = *described.empty.hintWithoutKeys;
        else
            content.hint =
                withKeyNames(!importOn && described.emptyHintWithoutImport ? *described.emptyHintWithoutImport
                                                                           : described.empty.hint);
        content.symbol = described.empty.symbol;
    }
    content.yellowIcon = described.tint == ScopeTint::yellow;
    content.showsImport = described.offersImport && !importOn && !hasQuery;
    content.showsAddItem = described.offersNewSaved && !hasQuery;
    return content;
}

EmptyStateView::EmptyStateView(const SearchSession& search, Preferences& preferences, QWidget* parent)
    : QWidget(parent),
      search_(search),
      preferences_(preferences),
      icon_(new QLabel(this)),
      title_(new QLabel(this)),
      hint_(new QLabel(this)),
      import_(prominentButton(QStringLiteral("Import Screenshots"), this)),
      addItem_(prominentButton(QStringLiteral("Add Item"), this)) {
    setObjectName(QStringLiteral("emptyState"));
    importRow_ = buttonRow(import_, this);
    addItemRow_ = buttonRow(addItem_, this);

    // Decorative: the title says what the icon shows.
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setAccessibleName(QString());
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(Theme::font(14, QFont::DemiBold));
    title_->setAlignment(Qt::AlignCenter);
    // The hint may quote the search text: plain text, wrapped and centred.
    hint_->setTextFormat(Qt::PlainText);
    hint_->setFont(Theme::font(12));
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setWordWrap(true);
    hint_->setMaximumWidth(hintWidth);
    hint_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addStretch(1);
    layout->addWidget(icon_, 0, Qt::AlignHCenter);
    layout->addWidget(title_, 0, Qt::AlignHCenter);
    // Wrapped text needs its width from a layout to know its height: it
    // takes up to its maximum, centred between two stretches.
    hint_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* hintRow = new QHBoxLayout;
    hintRow->addStretch();
    hintRow->addWidget(hint_, 1);
    hintRow->addStretch();
    layout->addLayout(hintRow);
    layout->addWidget(importRow_);
    layout->addWidget(addItemRow_);
    layout->addStretch(1);

    connect(import_, &QPushButton::clicked, this, &EmptyStateView::importRequested);
    connect(addItem_, &QPushButton::clicked, this, &EmptyStateView::addItemRequested);
    for (auto signal : {&SearchSession::queryChanged, &SearchSession::scopeChanged,
                        &SearchSession::openFolderChanged, &SearchSession::historyUnreadableChanged})
        connect(&search_, signal, this, &EmptyStateView::refresh);
    preferences_.subscribe(pref::screenshotImportEnabled, this, [this](bool) { refresh(); });
    refresh();
}

void EmptyStateView::setKeysHeard(bool heard) {
    if (keysHeard_ == heard) return;
    keysHeard_ = heard;
    refresh();
}

void EmptyStateView::refresh() {
    const Content now = content(search_, preferences_, keysHeard_);
    const Theme& theme = Theme::of(*this);
    const qreal ratio = devicePixelRatioF();
    QPixmap icon = QPixmap::fromImage(symbols::image(now.symbol, int(std::ceil(iconSide * ratio)),
                                                     now.yellowIcon ? theme.yellow() : theme.secondary()));
    icon.setDevicePixelRatio(ratio);
    icon_->setPixmap(icon);
    icon_->setFixedSize(iconSide, iconSide);
    title_->setText(now.title);
    hint_->setText(now.hint);
    QPalette titleColors = title_->palette();
    titleColors.setColor(QPalette::WindowText, theme.primary());
    title_->setPalette(titleColors);
    QPalette hintColors = hint_->palette();
    hintColors.setColor(QPalette::WindowText, theme.secondary());
    hint_->setPalette(hintColors);
    addItem_->setIcon(symbols::icon(QStringLiteral("plus"), Qt::white));
    importRow_->setVisible(now.showsImport);
    addItemRow_->setVisible(now.showsAddItem);
}

void EmptyStateView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The appearance changed: redraw in its colours.
    if (event->type() == QEvent::PaletteChange) refresh();
}

}  // namespace stashwell
