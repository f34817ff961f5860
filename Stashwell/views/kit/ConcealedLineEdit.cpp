#include "views/kit/ConcealedLineEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace stashwell {

namespace {

// The keys that select or move text out of the field.
bool selectsOrCopies(const QKeyEvent& event) {
    static const QKeySequence::StandardKey keys[] = {
        QKeySequence::Copy,
        QKeySequence::Cut,
        QKeySequence::SelectAll,
        QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::SelectNextLine,
        QKeySequence::SelectPreviousLine,
    };
    for (const QKeySequence::StandardKey key : keys)
        if (event.matches(key)) return true;
    // Shift+Delete cuts and Ctrl+Insert copies in the toolkit's line edit.
    return (event.key() == Qt::Key_Delete && event.modifiers() == Qt::ShiftModifier) ||
           (event.key() == Qt::Key_Insert && event.modifiers() == Qt::ControlModifier);
}

}  // namespace

ConcealedLineEdit::ConcealedLineEdit(QWidget* parent) : QLineEdit(parent) {
    setEchoMode(QLineEdit::Password);
    // Its menu offers Copy, Cut and Select All.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
}

void ConcealedLineEdit::setShown(bool shown) {
    if (shown) deselect();
    setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

bool ConcealedLineEdit::event(QEvent* event) {
    // Ctrl+C and friends arrive first as shortcut overrides: taken here,
    // they reach keyPressEvent and end there instead of in an application
    // shortcut that copies the focused field.
    if (event->type() == QEvent::ShortcutOverride && isShown() &&
        selectsOrCopies(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void ConcealedLineEdit::keyPressEvent(QKeyEvent* event) {
    if (isShown() && selectsOrCopies(*event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (isShown()) dropSelection();
}

void ConcealedLineEdit::mouseMoveEvent(QMouseEvent* event) {
    // A drag with the button held would select.
    if (isShown() && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void ConcealedLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click selects a word (and a third click the whole line);
    // shown, it only places the cursor.
    if (isShown()) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void ConcealedLineEdit::dropSelection() {
    if (!hasSelectedText()) return;
    deselect();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && clipboard->ownsSelection()) clipboard->clear(QClipboard::Selection);
}

}  // namespace stashwell
