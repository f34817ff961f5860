#pragma once
#include "platform/KeyGrabber.h"

#include <QList>

namespace stashwell {

class FakeKeyGrabber : public KeyGrabber {
    Q_OBJECT

public:
    bool grab(QKeyCombination combination) override {
        if (heldElsewhere.contains(combination) || grabbed.contains(combination)) return false;
        grabbed.append(combination);
        return true;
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
