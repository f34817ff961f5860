#include "views/header/PaletteHeader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "palette/PaletteScopeDescription.h"
#include "palette/PaletteShortcuts.h"
#include "palette/SearchSession.h"
#include "platform/Symbols.h"
#include "views/header/SearchFilterBar.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/BorderlessField.h"
#include "views/kit/KeyHint.h"
#include "views/kit/Theme.h"
#include "views/kit/WindowDragHandle.h"

namespace stashwell {

namespace {

constexpr int symbolFrameWidth = 22;
constexpr int symbolSide = 17;

QColor scopeSymbolColor(PaletteScope scope, const Theme& theme) {
    switch (describe(scope).tint) {
        case ScopeTint::red:
            return theme.red();
        case ScopeTint::yellow:
            return theme.yellow();
        case ScopeTint::orange:
            return theme.orange();
        case ScopeTint::neutral:
            return theme.secondary();
    }
    return theme.secondary();
}

// The symbol a header button draws, kept so an appearance change can draw
// it again in the new colour.
const char* const symbolProperty = "headerSymbol";

void tintSymbol(QToolButton& button, const Theme& theme) {
    button.setIcon(symbols::icon(button.property(symbolProperty).toString(), theme.secondary()));
}

QToolButton* symbolButton(const QString& symbol, const Theme& theme, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setProperty(symbolProperty, symbol);
    tintSymbol(*button, theme);
    button->setIconSize(QSize(16, 16));
    applyAdaptiveButtonStyle(*button);
    return button;
}

}  // namespace

PaletteHeader::PaletteHeader(SearchSession& search, AppIcons& icons, QWidget* parent)
    : QWidget(parent), search_(search) {
    setFixedHeight(headerHeight);
    dragHandle_ = new WindowDragHandle(this);
    const Theme& theme = Theme::of(*this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(12);

    back_ = symbolButton(QStringLiteral("chevron.left"), theme, this);
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setAccessibleName(QStringLiteral("Back to folders"));
    connect(back_, &QToolButton::clicked, this, &PaletteHeader::closeFolderRequested);
    row->addWidget(back_);

    symbol_ = new QLabel(this);
    symbol_->setObjectName(QStringLiteral("scopeSymbol"));
    symbol_->setFixedWidth(symbolFrameWidth);
    symbol_->setAlignment(Qt::AlignCenter);
    symbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(symbol_);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("searchField"));
    styleBorderlessField(*field_, Theme::headerFont(), theme);
    // The field only edits the text: Return, Escape and the arrows reach the
    // palette's key handling first.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The typed letter reaches the screen first; the list follows once
        // the search has answered, a few milliseconds later.
        field_->repaint();
        search_.setQuery(text);
    });
    row->addWidget(field_, 1);

    filterBar_ = makeFilterBar(search, icons, this);
    row->addWidget(filterBar_);

    newSaved_ = new QToolButton(this);
    newSaved_->setObjectName(QStringLiteral("newSavedButton"));
    newSaved_->setText(QStringLiteral("New"));
    newSaved_->setProperty(symbolProperty, QStringLiteral("plus"));
    tintSymbol(*newSaved_, theme);
    newSaved_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    applyAdaptiveButtonStyle(*newSaved_);
    newSaved_->setToolTip(
        tooltipWithShortcut(QStringLiteral("New saved item"), keyCaps(PaletteShortcut::newSaved)));
    newSaved_->setAccessibleName(QStringLiteral("New saved item"));
    connect(newSaved_, &QToolButton::clicked, this, &PaletteHeader::newSavedItemRequested);
    row->addWidget(newSaved_);

    settings_ = symbolButton(QStringLiteral("gearshape"), theme, this);
    settings_->setObjectName(QStringLiteral("settingsButton"));
    settings_->setToolTip(
        tooltipWithShortcut(QStringLiteral("Settings"), keyCaps(PaletteShortcut::settings)));
    settings_->setAccessibleName(QStringLiteral("Settings"));
    connect(settings_, &QToolButton::clicked, this, &PaletteHeader::settingsRequested);
    row->addWidget(settings_);

    connect(&search_, &SearchSession::queryChanged, this, &PaletteHeader::refresh);
    connect(&search_, &SearchSession::scopeChanged, this, &PaletteHeader::refresh);
    connect(&search_, &SearchSession::openFolderChanged, this, &PaletteHeader::refresh);
    refresh();
}

SearchFilterBar* PaletteHeader::makeFilterBar(const SearchSession& search, AppIcons& icons, QWidget* parent) {
    auto* bar = new SearchFilterBar(search, icons, parent);
    bar->setObjectName(QStringLiteral("searchFilterBar"));
    return bar;
}

QString PaletteHeader::prompt(const SearchSession& search) {
    if (search.openFolder())
        return QStringLiteral("Search ") + QString::fromStdString(search.openFolder()->name) +
               QStringLiteral("…");
    return describe(search.scope()).prompt;
}

QString PaletteHeader::scopeSymbol(const SearchSession& search) { return describe(search.scope()).symbol; }

void PaletteHeader::refresh() {
    const Theme& theme = Theme::of(*this);
    const bool inFolder = search_.openFolder().has_value();
    back_->setVisible(inFolder);
    symbol_->setVisible(!inFolder);
    if (!inFolder) showScopeSymbol(theme);
    if (field_->text() != search_.query()) field_->setText(search_.query());
    field_->setPlaceholderText(prompt(search_));
    field_->setAccessibleName(describe(search_.scope()).fieldName);
    newSaved_->setVisible(describe(search_.scope()).offersNewSaved);
}

void PaletteHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    dragHandle_->setGeometry(rect());
    dragHandle_->lower();
}

void PaletteHeader::showScopeSymbol(const Theme& theme) {
    const QString symbol = scopeSymbol(search_);
    const QColor color = scopeSymbolColor(search_.scope(), theme);
    const qreal ratio = devicePixelRatioF();
    // The header refreshes on every keystroke; the symbol only changes with
    // the scope or the appearance.
    const QString drawn = symbol + color.name(QColor::HexArgb) + QString::number(ratio);
    if (drawn == drawnSymbol_) return;
    drawnSymbol_ = drawn;
    QImage image = symbols::image(symbol, qRound(symbolSide * ratio), color);
    image.setDevicePixelRatio(ratio);
    symbol_->setPixmap(QPixmap::fromImage(image));
}

void PaletteHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    const Theme& theme = Theme::of(*this);
    styleBorderlessField(*field_, Theme::headerFont(), theme);
    for (QToolButton* button : {back_, newSaved_, settings_}) tintSymbol(*button, theme);
    refresh();
}

}  // namespace stashwell
