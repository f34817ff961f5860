/*
 * Feeds hand-made key events to one KeyTapShared and checks which of them need a decision made
 * synchronously. The answer rests on two pieces of state the test sets, the key codes in use and
 * the set of keys whose release is awaited. Order matters: the table runs on the default codes,
 * and setKeys replaces them only afterwards.
 */
#include <gtest/gtest.h>

#include "services/KeyTapShared.h"

using namespace stashwell;

TEST(KeyTapSharedTest, OnlyCtrlVDZTheScreenshotKeyAndAwaitedKeysAreDecided) {
    KeyTapShared shared;
    // Code 40 is awaited from here on, so it is decided on release and on press alike, even with
    // no modifier held.
    shared.setAwaitingKeyUp({40});
    using T = KeyEventType;
    constexpr KeyFlags ctrl = keyFlag::control, shift = keyFlag::shift, alt = keyFlag::alt,
                       super = keyFlag::super;
    const struct Case {
        const char* name;
        KeyEvent event;
        bool decided;
    } cases[] = {
        {"Ctrl+V", {T::keyDown, 55, ctrl}, true},
        {"Ctrl+Alt+V", {T::keyDown, 55, ctrl | alt}, true},
        {"Ctrl+Shift+V", {T::keyDown, 55, ctrl | shift}, true},
        {"Ctrl+Z", {T::keyDown, 52, ctrl}, true},
        {"plain v", {T::keyDown, 55, 0}, false},
        {"Shift+V", {T::keyDown, 55, shift}, false},
        {"Ctrl+C", {T::keyDown, 54, ctrl}, false},
        {"release of V", {T::keyUp, 55, ctrl}, false},
        {"Print", {T::keyDown, 107, 0}, true},
        {"Ctrl+Shift+Print", {T::keyDown, 107, ctrl | shift}, true},
        {"Alt+Print", {T::keyDown, 107, alt}, false},
        {"Super+Print", {T::keyDown, 107, super}, false},
        {"the awaited D, released", {T::keyUp, 40, 0}, true},
        {"the awaited D, pressed without Ctrl", {T::keyDown, 40, 0}, true},
        {"Ctrl going down", {T::modifiersChanged, 37, ctrl, false, ctrl}, false},
        {"a mouse button", {T::mouseDown, 0, ctrl}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(shared.needsSyncDecision(c.event), c.decided) << c.name;

    shared.setKeys({60, 26, 52, 111});  // another layout
    EXPECT_TRUE(shared.needsSyncDecision({T::keyDown, 60, ctrl}));
    EXPECT_FALSE(shared.needsSyncDecision({T::keyDown, 55, ctrl}));
    EXPECT_TRUE(shared.needsSyncDecision({T::keyDown, 111, 0}));
    const auto decided = shared.decidedKeys();
    EXPECT_EQ(decided.v, 60u);
    // The awaited set outlives the change of key codes, and setting the same set again reports no
    // change.
    EXPECT_EQ(decided.awaiting, std::set<std::uint32_t>{40});
    EXPECT_FALSE(shared.setAwaitingKeyUp({40})) << "unchanged";
}
