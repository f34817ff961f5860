#pragma once
// Global shortcuts as passive key grabs on the root window. Each
// combination is grabbed four times, with and without Caps Lock and Num
// Lock, because the server matches lock modifiers exactly. Detectable
// auto-repeat keeps a held key from looking like many presses.
#include "platform/KeyGrabber.h"

#include <QHash>
#include <QList>

#include <memory>
#include <optional>

class QSocketNotifier;

namespace stashwell {

class X11Display;

class X11KeyGrabber final : public KeyGrabber {
    Q_OBJECT

public:
    explicit X11KeyGrabber(QObject* parent = nullptr);
    ~X11KeyGrabber() override;

    Result<void> grab(QKeyCombination combination) override;
    void ungrab(QKeyCombination combination) override;

    // The key position a combination is grabbed on, or none.
    std::optional<unsigned int> grabbedKeyCode(QKeyCombination combination) const;

private:
    struct Grab {
        QKeyCombination combination;
        unsigned int keyCode;
        unsigned int mask;
    };
    QList<unsigned int> lockVariants() const;
    void setGrab(const Grab& grab, bool on) const;
    void processEvents();
    void followKeyboardMapping();

    std::unique_ptr<X11Display> display_;
    QSocketNotifier* notifier_ = nullptr;
    QList<Grab> grabs_;
    QHash<unsigned int, QKeyCombination> down_;  // key code → combination being held
};

}  // namespace stashwell
