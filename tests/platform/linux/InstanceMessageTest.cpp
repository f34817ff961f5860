/*
 * Checks the text message that carries links: one "open" line per link, or a single "reopen" line
 * when there are none, then a closing "end" line. Encoded lists must decode to themselves, while
 * hand-written bytes drive decode and isInvalid directly. Together those two calls sort received
 * bytes into complete, still incomplete, or broken.
 */
#include "platform/linux/InstanceMessage.h"

#include <gtest/gtest.h>

namespace stashwell {
namespace {

TEST(InstanceMessageTest, LinksAndReopenRoundTrip) {
    for (const QStringList& links :
         {QStringList{}, QStringList{"stashwell://settings"},
          QStringList{"stashwell://open", "stashwell://welcome?x=1#y", "stashwell:"}}) {
        const auto encoded = InstanceMessage::encode(links);
        ASSERT_TRUE(encoded);
        const auto decoded = InstanceMessage::decode(*encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->links, links);
    }
    EXPECT_EQ(InstanceMessage::encode({}), QByteArray("reopen\nend\n"));
}

TEST(InstanceMessageTest, IncompleteMessagesWaitAndBrokenOnesAreRejected) {
    const struct {
        QByteArray received;
        // Both flags false means the bytes so far could still grow into a message, as with a
        // cut-off "en", so a reader waits for more.
        bool complete;
        bool invalid;
    } cases[] = {
        {"", false, false},
        {"open stashwell://settings\n", false, false},
        {"open stashwell://settings\nen", false, false},
        {"open stashwell://settings\nend\n", true, false},
        {"reopen\nend\n", true, false},
        {"end\n", false, true},                                 // neither links nor reopen
        {"reopen\nopen stashwell://open\nend\n", false, true},  // both
        {"reopen\nreopen\nend\n", false, true},
        {"open https://example.com\nend\n", false, true},   // another scheme
        {"open stashwell://a b\nend\n", false, true},       // white space
        {"open stashwell://a\x01\nend\n", false, true},     // control character
        {"open stashwell://\xff\xfe\nend\n", false, true},  // not UTF-8
        {"OPEN stashwell://open\nend\n", false, true},
        {"open stashwell://open\nend\nextra", false, true},  // bytes after the end
        {"hello\n", false, true},
        {QByteArray(InstanceMessage::maxBytes + 1, 'x'), false, true},  // too long, even without a line break
        {"open stashwell://" + QByteArray(InstanceMessage::maxLinkLength, 'a') + "\nend\n", false, true},
    };
    for (const auto& c : cases) {
        // Prints at most 60 bytes on failure, since one row is longer than maxBytes.
        EXPECT_EQ(InstanceMessage::decode(c.received).has_value(), c.complete)
            << c.received.left(60).constData();
        EXPECT_EQ(InstanceMessage::isInvalid(c.received), c.invalid) << c.received.left(60).constData();
    }
}

TEST(InstanceMessageTest, TooManyLinksAreRejectedOnBothSides) {
    QStringList links;
    // Counting up to and including maxLinks makes maxLinks + 1 links, one over the limit.
    for (int i = 0; i <= InstanceMessage::maxLinks; ++i) links.append("stashwell://open");
    EXPECT_FALSE(InstanceMessage::encode(links));
    QByteArray received;
    // Built by hand because encode refuses this list, and the receiving side must refuse it by
    // itself.
    for (const QString& link : links) received += "open " + link.toUtf8() + "\n";
    EXPECT_TRUE(InstanceMessage::isInvalid(received + "end\n"));
    // Dropping one link leaves exactly maxLinks, which is still accepted.
    EXPECT_TRUE(InstanceMessage::encode(links.mid(1)));
}

}  // namespace
}  // namespace stashwell
