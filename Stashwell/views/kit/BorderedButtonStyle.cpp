#include "views/kit/BorderedButtonStyle.h"

#include <QEvent>
#include <QPalette>
#include <QPushButton>
#include <QString>

#include "views/kit/Theme.h"

namespace stashwell {

namespace {

// Each button takes it for itself: a style sheet on a whole panel would
// also take over its fonts and thin scroll bars.
const QString buttonStyle = QStringLiteral(
    "QPushButton, QToolButton#addTimeZone {"
    " background: rgba(128, 128, 128, 0.13); border: 1px solid rgba(128, 128, 128, 0.32);"
    " border-radius: 6px; padding: 4px 12px; }"
    "QPushButton:hover, QToolButton#addTimeZone:hover { background: rgba(128, 128, 128, 0.22); }"
    "QPushButton:pressed, QToolButton#addTimeZone:pressed { background: rgba(128, 128, 128, 0.32); }"
    "QPushButton:disabled, QToolButton#addTimeZone:disabled { background: rgba(128, 128, 128, 0.07);"
    " border-color: rgba(128, 128, 128, 0.18); }"
    "QToolButton#addTimeZone { padding-right: 28px; }"
    "QToolButton#addTimeZone::menu-indicator { subcontrol-origin: padding; subcontrol-position: center right;"
    " right: 10px; }");

// The style sheet fixes the palette a button has when it takes it, which
// may be the desktop's (a page is built before the panel holds it): a
// button that has no text colour of its own takes the window's, when it
// shows and again at each showing. It is a colour of the theme, which a
// switch of appearance carries over while the button shows.
void takeWindowText(QAbstractButton& button) {
    const Theme& theme = Theme::of(*button.window());
    QPalette palette = button.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, theme.primary());
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, theme.primaryAt(0.3));
    button.setPalette(palette);
}

class WindowTextOnShow final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* button = qobject_cast<QAbstractButton*>(watched)) takeWindowText(*button);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

bool takesBorderedButtonStyle(const QAbstractButton& button) {
    if (!button.styleSheet().isEmpty()) return false;
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) return !push->isFlat();
    return button.objectName() == u"addTimeZone";
}

void applyBorderedButtonStyle(QAbstractButton& button) {
    // Its own style sheet would fall back to the desktop's font: the button
    // keeps the one it has.
    button.setFont(button.font());
    const bool ownTextColour = button.testAttribute(Qt::WA_SetPalette);
    button.setStyleSheet(buttonStyle);
    if (ownTextColour) return;
    static WindowTextOnShow followsWindow;
    button.installEventFilter(&followsWindow);
    takeWindowText(button);
}

}  // namespace stashwell
