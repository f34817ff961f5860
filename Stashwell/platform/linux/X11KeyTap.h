#pragma once
// The key tap on X11: a thread ("Stashwell key tap") with a connection of
// its own.
// - It watches XInput 2 raw key and button events on the root window (2.1 or
//   later: they arrive whatever client has the keyboard, also during other
//   programs' grabs). These are only reported; they have reached their
//   window already.
// - The keys of the gestures that are on (Ctrl+V, Ctrl+Shift+V, Ctrl+D,
//   Ctrl+Z, as KeyTapRules::decidedKeys gives them in the layout in effect),
//   and every press of a key whose release is awaited, are taken with
//   passive synchronous XInput 2 key grabs on the root window: the keyboard
//   waits while the receiver decides on the main thread. A swallowed key is
//   consumed and the keyboard let go at once (its release then reaches the
//   application, which ignores a release it never saw pressed); a passed
//   key is replayed to its window exactly as pressed, layout group and all
//   (a core grab would replay it in the first layout). An answer that takes
//   longer than decisionBound counts as pass.
// - A grab taken by another program first leaves that combination to it.
//   The screenshot keys are never grabbed: the desktop's own screenshot
//   binding holds them, and a grab of ours would take them from it.
// - A raw event and the grabbed event of the same press arrive both; the raw
//   one is dropped. A release of a key that is not down (XTest sends some
//   releases twice) is dropped, and a press of a key that is down is an
//   auto-repeat.
// - Our own synthetic keys carry no mark on X11; the events noted in
//   OwnKeyEvents pass untouched and unreported.
// - Layout changes come from XKB (a new keymap or another group) and the
//   core mapping notifications.
#include "platform/KeyTap.h"

#include <chrono>
#include <memory>
#include <thread>

namespace stashwell {

class Clock;
class OwnKeyEvents;
class X11Display;

class X11KeyTap final : public KeyTap {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds decisionBound{200};

    X11KeyTap(Clock& clock, OwnKeyEvents& ownEvents, QObject* parent = nullptr);
    ~X11KeyTap() override;

    Result<void> install(KeyTapRules& rules, KeyTapReceiver& receiver) override;
    void stop() override;
    bool isInstalled() const override { return session_ != nullptr; }
    void keysChanged() override;
    bool isKeyDown(std::uint32_t keyCode) const override;
    std::optional<double> lastKeyDownAt() const override;
    // Raw events reach the tap even while another program grabs the
    // keyboard, so no key goes unseen.
    bool isSecureInput() const override { return false; }
    std::optional<std::uint32_t> keyCode(Qt::Key key) const override;

    struct Session;

private:
    Clock& clock_;
    OwnKeyEvents& ownEvents_;
    std::shared_ptr<Session> session_;
    std::thread thread_;
    // For looking up key codes on the main thread.
    mutable std::shared_ptr<X11Display> lookup_;
};

}  // namespace stashwell
