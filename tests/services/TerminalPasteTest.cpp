#include <gtest/gtest.h>

#include "services/TerminalPaste.h"

using namespace stashwell;

TEST(TerminalPasteTest, ShellQuotingSurvivesEveryCharacter) {
    EXPECT_EQ(TerminalPaste::shellEscapedPath("/tmp/a b"), "'/tmp/a b'");
    EXPECT_EQ(TerminalPaste::shellEscapedPath("/tmp/it's"), "'/tmp/it'\\''s'");
    EXPECT_EQ(TerminalPaste::safeBaseName("--help.png"), "help");
    EXPECT_EQ(TerminalPaste::safeBaseName("..."), "image");
    EXPECT_EQ(TerminalPaste::safeBaseName("日本"), "image");
    EXPECT_EQ(TerminalPaste::safeBaseName("Screenshot 2026-03-05.png"), "Screenshot_2026-03-05");
}
