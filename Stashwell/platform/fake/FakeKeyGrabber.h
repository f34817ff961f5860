#pragma once
#include "platform/KeyGrabber.h"

#include <QList>

namespace stashwell {

class FakeKeyGrabber : public KeyGrabber {
    Q_OBJECT

public:
    Result<void> grab(QKeyCombination combination) override {
        if (heldElsewhere.contains(combination) || grabbed.contains(combination))
            return PlatformError{QStringLiteral("the combination is held already")};
        grabbed.append(combination);
        return Result<void>::success();
    }
    void ungrab(QKeyCombination combination) override { grabbed.removeAll(combination); }

    // The user presses and releases the combination anywhere on the desktop.
    void type(QKeyCombination combination) {
        if (!grabbed.contains(combination)) return;
        emit pressed(combination);
        emit released(combination);
    }

    QList<QKeyCombination> grabbed;
    QList<QKeyCombination> heldElsewhere;  // combinations another program holds
};

}  // namespace stashwell
