#include "views/kit/PaletteKeyForwarder.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace stashwell {

namespace {

bool hasSelection(QObject* widget) {
    if (const auto* field = qobject_cast<QLineEdit*>(widget)) return field->hasSelectedText();
    if (const auto* editor = qobject_cast<QPlainTextEdit*>(widget))
        return editor->textCursor().hasSelection();
    return false;
}

}  // namespace

PaletteKeyForwarder::PaletteKeyForwarder(PaletteKeys keys, KeyFocus focus, QObject* parent)
    : QObject(parent), keys_(std::move(keys)), focus_(focus) {}

void PaletteKeyForwarder::watch(QObject& widget) { widget.installEventFilter(this); }

bool PaletteKeyForwarder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The palette's keys win over any shortcut of the window around.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return keys_(PaletteKeyEvent::fromQt(key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                                         focus_, hasSelection(watched)));
}

}  // namespace stashwell
