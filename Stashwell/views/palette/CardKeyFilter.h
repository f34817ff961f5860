#pragma once
// Hands each key typed into a card's text field to the palette model's key
// handler first (Return, Escape, the arrows and the Control shortcuts are
// the model's); the field sees only the keys the model leaves.
#include <QObject>

class QLineEdit;

namespace stashwell {

class PaletteModel;

class CardKeyFilter : public QObject {
    Q_OBJECT

public:
    // Watches `field` and is owned by it.
    CardKeyFilter(PaletteModel& model, QLineEdit& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaletteModel& model_;
    QLineEdit& field_;
};

}  // namespace stashwell
