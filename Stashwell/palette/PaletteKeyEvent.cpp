#include "palette/PaletteKeyEvent.h"

namespace stashwell {

namespace {

PaletteKey keyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return PaletteKey::returnKey;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return PaletteKey::tab;
        case Qt::Key_Space:
            return PaletteKey::space;
        case Qt::Key_Backspace:
            return PaletteKey::deleteKey;
        case Qt::Key_Escape:
            return PaletteKey::escape;
        case Qt::Key_Delete:
            return PaletteKey::forwardDelete;
        case Qt::Key_Left:
            return PaletteKey::left;
        case Qt::Key_Right:
            return PaletteKey::right;
        case Qt::Key_Down:
            return PaletteKey::down;
        case Qt::Key_Up:
            return PaletteKey::up;
        default:
            return PaletteKey::other;
    }
}

// With Control held the event's text is a control character, so letters,
// digits and the printable keys are read from the key code instead.
QString charsOf(int qtKey, const QString& text) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return QString(QChar(u'a' + (qtKey - Qt::Key_A)));
    if (qtKey >= Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde) return QString(QChar(qtKey)).toLower();
    for (const QChar c : text)
        if (!c.isPrint()) return {};
    return text.toLower();
}

}  // namespace

PaletteKeyEvent PaletteKeyEvent::fromQt(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text,
                                        bool autoRepeat, KeyFocus focus, bool focusHasSelection) {
    PaletteKeyEvent event;
    event.key = keyOf(qtKey);
    event.command = modifiers.testFlag(Qt::ControlModifier);
    event.shift = modifiers.testFlag(Qt::ShiftModifier) || qtKey == Qt::Key_Backtab;
    event.option = modifiers.testFlag(Qt::AltModifier);
    event.chars = charsOf(qtKey, text);
    event.isRepeat = autoRepeat;
    event.focus = focus;
    event.focusHasSelection = focusHasSelection;
    return event;
}

}  // namespace stashwell
