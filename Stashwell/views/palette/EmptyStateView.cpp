#include "views/palette/EmptyStateView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "platform/Symbols.h"
#include "views/palette/KeyHint.h"
#include "views/palette/ProminentButtonStyle.h"
#include "views/palette/Theme.h"

namespace stashwell {

namespace {

// A shortcut in this desktop's key names, "Ctrl+S".
QString keys(const QStringList& signs) {
    QString text = keyHintText(signs);
    // A modifier on its own ("double-tapping Ctrl") has no "+" after it.
    if (text.endsWith(QLatin1Char('+'))) text.chop(1);
    return text;
}

// The desktop's screenshot keys stand where the Mac's screenshot shortcuts
// are named: Print Screen takes one; with Shift the whole screen, with Alt
// a window; Control and Shift put an area on the clipboard.
const QString printScreen = QStringLiteral("Print Screen");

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

EmptyStateView::Content EmptyStateView::content(const PaletteModel& model) {
    Content content;
    const QString& query = model.query();
    const bool hasQuery = !query.isEmpty();
    const PaletteScope scope = model.scope();
    const bool importOn = model.preferences().get(pref::screenshotImportEnabled);

    if (hasQuery) {
        content.title = QStringLiteral("No matches");
        content.hint = QStringLiteral("Nothing matches “") + query + QStringLiteral("”.");
    } else if (model.openFolder()) {
        content.title = QStringLiteral("This folder is empty");
        content.hint = QStringLiteral("Select an item and press ") + keys({"⌘", "S"}) +
                       QStringLiteral(" to save it here.");
    } else {
        switch (scope) {
            case PaletteScope::screenshots:
                content.title = QStringLiteral("No screenshots yet");
                content.hint = importOn ? QStringLiteral("Take a screenshot with ") + printScreen +
                                              QStringLiteral(" and it shows up here.")
                                        : QStringLiteral("Stashwell can import screenshots you take with ") +
                                              printScreen + QStringLiteral(", ") + keys({"⇧"}) +
                                              QLatin1Char('+') + printScreen + QStringLiteral(" or ") +
                                              keys({"⌥"}) + QLatin1Char('+') + printScreen + QLatin1Char('.');
                break;
            case PaletteScope::saved:
                content.title = QStringLiteral("Save what you paste often");
                content.hint = QStringLiteral("Emails, links, logins and snippets, one double-tap ") +
                               keys({"⌘"}) + QStringLiteral(" away. Select anything in All and press ") +
                               keys({"⌘", "S"}) + QStringLiteral(", or press ") + keys({"⌘", "N"}) +
                               QStringLiteral(" to add one. Items you pin with ") + keys({"⌘", "P"}) +
                               QStringLiteral(" show up here too. Passwords are kept in your keyring.");
                break;
            case PaletteScope::images:
                content.title = QStringLiteral("No images yet");
                content.hint = QStringLiteral("Copy an image, or take a screenshot to the clipboard with ") +
                               keys({"⌃", "⇧"}) + QLatin1Char('+') + printScreen + QLatin1Char('.');
                break;
            case PaletteScope::folders:
                content.title = QStringLiteral("No folders yet");
                content.hint = QStringLiteral("Select any item and press ") + keys({"⌘", "S"}) +
                               QStringLiteral(" to create a folder.");
                break;
            case PaletteScope::all:
            case PaletteScope::text:
            case PaletteScope::reminders:
            case PaletteScope::calendar:
                content.title = QStringLiteral("Copy something to get started");
                content.hint = QStringLiteral(
                                   "Text, links and images you copy appear here. Open Stashwell anytime "
                                   "by double-tapping ") +
                               keys({"⌘"}) + QStringLiteral(" or holding ") + keys({"⌘", "V"}) +
                               QLatin1Char('.');
                break;
        }
    }

    if (hasQuery) {
        content.symbol = QStringLiteral("magnifyingglass");
    } else {
        switch (scope) {
            case PaletteScope::screenshots:
                content.symbol = QStringLiteral("camera.viewfinder");
                break;
            case PaletteScope::saved:
                content.symbol = QStringLiteral("star.fill");
                break;
            case PaletteScope::images:
                content.symbol = QStringLiteral("photo.on.rectangle");
                break;
            case PaletteScope::folders:
                content.symbol = QStringLiteral("folder");
                break;
            default:
                content.symbol = QStringLiteral("doc.on.clipboard");
                break;
        }
    }
    content.yellowIcon = scope == PaletteScope::saved;
    content.showsImport = scope == PaletteScope::screenshots && !importOn && !hasQuery;
    content.showsAddItem = scope == PaletteScope::saved && !hasQuery;
    return content;
}

EmptyStateView::EmptyStateView(PaletteModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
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

    connect(import_, &QPushButton::clicked, this, [this] { model_.send(command::EnableScreenshotImport{}); });
    connect(addItem_, &QPushButton::clicked, this, [this] { model_.startNewSavedItem(); });
    for (auto signal :
         {&PaletteModel::queryChanged, &PaletteModel::scopeChanged, &PaletteModel::openFolderChanged})
        connect(&model_, signal, this, &EmptyStateView::refresh);
    model_.preferences().subscribe(pref::screenshotImportEnabled, this, [this](bool) { refresh(); });
    refresh();
}

void EmptyStateView::refresh() {
    const Content now = content(model_);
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
