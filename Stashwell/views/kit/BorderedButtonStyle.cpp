#include "views/kit/BorderedButtonStyle.h"

#include <QPushButton>
#include <QString>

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
    button.setStyleSheet(buttonStyle);
}

}  // namespace stashwell
