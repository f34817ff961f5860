#pragma once
// System-wide key combinations: while a combination is grabbed, pressing it
// in any application reaches us instead of the application in front.
#include <QKeyCombination>
#include <QObject>

#include "platform/Result.h"

namespace stashwell {

class KeyGrabber : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~KeyGrabber() override = default;

    // Fails when the key has no code in the current layout, the display is
    // unavailable, or the combination is held already (by another program or
    // by us).
    virtual Result<void> grab(QKeyCombination combination) = 0;
    virtual void ungrab(QKeyCombination combination) = 0;

signals:
    // Auto-repeat while the key is held produces no extra signals.
    void pressed(QKeyCombination combination);
    void released(QKeyCombination combination);
};

}  // namespace stashwell
