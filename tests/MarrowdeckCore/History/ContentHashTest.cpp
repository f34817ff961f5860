/*
 * Holds the hashes of text and image content to a fixed form, a two-character prefix and 64
 * hexadecimal digits of SHA-256. Known digests anchor the algorithm, and the other tests compare
 * hashes with each other to show which differences in the input count.
 */
#include "MarrowdeckCore/History/ContentHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ContentHasher = marrowdeck::ContentHasher;

namespace {

const std::string emptyDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

TEST(ContentHashTest, HashesTextAsSha256WithPrefix) {
    EXPECT_EQ(ContentHasher::textHash("abc"),
              "t:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ContentHasher::textHash(""), "t:" + emptyDigest);
    // The last five bytes are U+2028 and U+00A0. Trimming leaves nothing, so the text hashes like
    // an empty one.
    EXPECT_EQ(ContentHasher::textHash(" \t\r\n\xE2\x80\xA8\xC2\xA0"), "t:" + emptyDigest);
    EXPECT_EQ(ContentHasher::textHash("abc").size(), 66u);
}

TEST(ContentHashTest, ImageHashDiffersFromTextHashInPrefixOnly) {
    const std::string text = ContentHasher::textHash("abc");
    const std::string image = ContentHasher::imageHash("abc");
    EXPECT_EQ(image.substr(0, 2), "i:");
    EXPECT_EQ(image.substr(2), text.substr(2));
    // Image bytes are hashed exactly: no trimming, no line-end changes.
    EXPECT_NE(ContentHasher::imageHash(" abc\r\n"), image);
    // The explicit length keeps the NUL byte, at which a plain literal would end.
    EXPECT_EQ(ContentHasher::imageHash(std::string("\0\xFF", 2)).size(), 66u);
}

struct SameHashCase {
    const char* name;
    std::string a;
    std::string b;
    bool same;
};

TEST(ContentHashTest, NormalisesOnlyLineEndsAndOuterWhiteSpace) {
    // The "\xC2\xA0" literal stands apart from "abc" because those letters are hexadecimal digits
    // and would be read into the escape.
    const std::vector<SameHashCase> cases = {
        {"trailing LF", "abc", "abc\n", true},
        {"spaces around", "abc", "  abc  ", true},
        {"trailing CR LF", "abc", "abc\r\n", true},
        {"inner CR LF", "a\r\nb", "a\nb", true},
        {"lone CR stays", "a\rb", "a\nb", false},
        {"inner spaces count", "a b", "a  b", false},
        {"case counts", "ABC", "abc", false},
        {"normalisation counts", "\xC3\xA9", "e\xCC\x81", false},
        {"no-break space trimmed",
         "\xC2\xA0"
         "abc\xE3\x80\x80",
         "abc", true},
    };
    for (const SameHashCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContentHasher::textHash(c.a) == ContentHasher::textHash(c.b), c.same);
    }
}

TEST(ContentHashTest, HashesInvalidUtf8AsItsRepairedForm) {
    // The byte FF cannot occur in UTF-8. It is replaced by U+FFFD, whose bytes are EF BF BD,
    // before hashing.
    EXPECT_EQ(ContentHasher::textHash("a\xFF"), ContentHasher::textHash("a\xEF\xBF\xBD"));
}

}  // namespace
