#include "views/palette/CardKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "palette/PaletteModel.h"

namespace stashwell {

CardKeyFilter::CardKeyFilter(PaletteModel& model, QLineEdit& field)
    : QObject(&field), model_(model), field_(field) {
    field.installEventFilter(this);
}

bool CardKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &field_) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // The model's keys win over any shortcut of the window around the card.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return model_.handleKey(PaletteKeyEvent::fromQt(key->key(), key->modifiers(), key->text(),
                                                    key->isAutoRepeat(), KeyFocus::textField,
                                                    field_.hasSelectedText()));
}

}  // namespace stashwell
