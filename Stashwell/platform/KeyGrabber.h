#pragma once
// System-wide key combinations: while a combination is grabbed, pressing it
// in any application reaches us instead of the application in front.
#include <QKeyCombination>
#include <QObject>

namespace stashwell {

class KeyGrabber : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~KeyGrabber() override = default;

    // False when the key has no code in the current layout, the display is
    // unavailable, or another program already holds the combination.
    virtual bool grab(QKeyCombination combination) = 0;
    virtual void ungrab(QKeyCombination combination) = 0;

signals:
    // Auto-repeat while the key is held produces no extra signals.
    void pressed(QKeyCombination combination);
    void released(QKeyCombination combination);
};

}  // namespace stashwell
