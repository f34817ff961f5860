#include "platform/linux/X11KeyMapping.h"

#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

namespace stashwell {
namespace {

TEST(X11KeyMappingTest, QtKeysNameTheirXKeySymbols) {
    const struct {
        Qt::Key key;
        std::optional<unsigned long> sym;
    } cases[] = {
        {Qt::Key_A, XK_a},
        {Qt::Key_V, XK_v},
        {Qt::Key_0, XK_0},
        {Qt::Key_Comma, XK_comma},
        {Qt::Key_Space, XK_space},
        {Qt::Key_F1, XK_F1},
        {Qt::Key_F12, XK_F12},
        {Qt::Key_Escape, XK_Escape},
        {Qt::Key_Delete, XK_Delete},
        {Qt::Key_Return, XK_Return},
        {Qt::Key_Left, XK_Left},
        {Qt::Key_Control, XK_Control_L},
        {Qt::Key_unknown, std::nullopt},
        {Qt::Key_LaunchMail, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(X11KeyMapping::keySym(c.key), c.sym) << c.key;
}

TEST(X11KeyMappingTest, CharactersAndModifiers) {
    EXPECT_EQ(X11KeyMapping::keySymForCharacter(QChar('v')), XK_v);
    EXPECT_EQ(X11KeyMapping::keySymForCharacter(QChar('V')), XK_v);
    EXPECT_EQ(X11KeyMapping::keySymForCharacter(QChar(0x00e9)), XK_eacute);
    EXPECT_EQ(X11KeyMapping::keySymForCharacter(QChar(0x0436)), 0x01000436UL);  // Cyrillic zhe
    EXPECT_EQ(X11KeyMapping::keySymForCharacter(QChar('\b')), XK_BackSpace);
    EXPECT_EQ(X11KeyMapping::keySymForCharacter(QChar('\r')), XK_Return);
    EXPECT_EQ(X11KeyMapping::keySymForCharacter(QChar(0x1b)), XK_Escape);
    EXPECT_EQ(X11KeyMapping::keySymForCharacter(QChar(0x7f)), XK_Delete);

    EXPECT_EQ(X11KeyMapping::modifierMask(Qt::ControlModifier | Qt::ShiftModifier), ControlMask | ShiftMask);
    EXPECT_EQ(X11KeyMapping::modifierMask(Qt::AltModifier | Qt::MetaModifier), Mod1Mask | Mod4Mask);
    EXPECT_EQ(X11KeyMapping::modifierMask(Qt::KeypadModifier), 0u);
    EXPECT_EQ(X11KeyMapping::significantModifiers() & (LockMask | Mod2Mask), 0u);
}

}  // namespace
}  // namespace stashwell
