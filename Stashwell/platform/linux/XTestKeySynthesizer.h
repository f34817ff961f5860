#pragma once
// Synthetic keys through the XTEST extension, sent on a connection of our
// own. The display marks nothing as synthetic, so each event is noted in
// ownEvents() just before it is sent. The modifiers the user holds are read
// from the server's key map, so a key goes out with exactly the modifiers
// asked for. Keys are looked up in the layout in effect (X11KeyLayout).
#include "platform/KeySynthesizer.h"
#include "platform/OwnKeyEvents.h"

#include <memory>

namespace stashwell {

class X11Display;

class XTestKeySynthesizer final : public KeySynthesizer {
public:
    XTestKeySynthesizer();
    ~XTestKeySynthesizer() override;

    Result<void> post(QKeyCombination combination) override;
    Result<void> postKeyCode(std::uint32_t keyCode, Qt::KeyboardModifiers modifiers, int presses) override;
    std::optional<std::uint32_t> keyCode(QChar character) override;
    OwnKeyEvents& ownEvents() override { return own_; }

private:
    void followKeyboardMapping();

    std::shared_ptr<X11Display> display_;
    bool hasXTest_ = false;
    OwnKeyEvents own_;
};

}  // namespace stashwell
