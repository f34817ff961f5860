// Every tool must answer any text, however malformed or large, with a result
// or its own typed error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MarrowdeckCore/TextTools/ContactsToCSV.h"
#include "MarrowdeckCore/TextTools/JSONTools.h"
#include "MarrowdeckCore/TextTools/LocalAction.h"

using marrowdeck::ContactsToCSV;
using marrowdeck::JSONParseError;
using marrowdeck::JSONTools;
using marrowdeck::LocalAction;
using marrowdeck::TransformError;

namespace {

constexpr std::size_t twoMegabytes = 2 * 1024 * 1024;

// Appends whole pieces until the size is reached, so the result can run over by up to one piece
// less a byte: the 13-byte piece below gives 2,097,160 bytes instead of 2,097,152. The piece must
// not be empty, or the loop would not end.
std::string repeated(const std::string& piece, std::size_t size = twoMegabytes) {
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size) text += piece;
    return text;
}

struct HostileText {
    const char* name;
    std::string text;
};

// Each call builds the whole set again, many entries of two megabytes or more, and the tests below
// run every entry through the tools. A tool whose time grows with the square of the length would
// show here as a very slow test.
std::vector<HostileText> hostileTexts() {
    std::string shortLines;
    for (int i = 0; i < 100'000; ++i)
        shortLines += "Person " + std::to_string(i) + " <p" + std::to_string(i) + "@x.io>\n";
    std::string bytes;
    // The bytes are the same on every run. As 7919 is odd, each stretch of 256 steps yields all
    // 256 byte values once; it starts 0, 239, 222.
    for (std::size_t i = 0; i < 70'000; ++i) bytes += static_cast<char>((i * 7919) % 256);
    // One line of addresses that all differ, and one where each address
    // also stands inside a longer one.
    std::string differentAddresses;
    for (int i = 0; differentAddresses.size() < twoMegabytes; ++i) {
        differentAddresses += "a" + std::to_string(i) + "@x.io ";
    }
    std::string nestedAddresses;
    for (int i = 0; nestedAddresses.size() < twoMegabytes; ++i) {
        nestedAddresses += "ann" + std::to_string(i) + "@x.io Marie-Joann" + std::to_string(i) + "@x.io ";
    }
    // The first entry mixes stray bytes, an overlong form, an encoded surrogate, cut-off sequences
    // and a code point above U+10FFFF. The nul entry passes its length of 35, since the string
    // would otherwise end at the first nul; change the count together with the text.
    return {
        {"invalid utf-8", "a\xFF\xFE\xC0\xAF\xED\xA0\x80 b@\xE2\x82 c\xF4\x90\x80\x80"},
        {"nul bytes", std::string("{\"a\0\": [1, \0]}\0x@y.io\0 555 123 4567", 35)},
        {"escaped lone surrogates", R"(["\uD800", "\uDFFF", "\uDBFF\uDBFF", {"\uDC00": 1}])"},
        {"pseudo-random bytes", bytes},
        {"one long word", repeated("a")},
        {"one long link", "https://" + repeated("a") + " www." + repeated("b/")},
        {"address characters without @", repeated("ab.c-d_e%f+g'")},
        {"address characters with one @", repeated("ab.c-d_e%f+g'") + "@"},
        {"at signs without domain", repeated("x@")},
        {"domain without top level", "a@" + repeated("b.c-")},
        {"long name before an angle bracket", repeated("Jane Doe ") + "<"},
        {"quotes and brackets", repeated("\"< >,;")},
        {"white space runs", "x\n" + repeated(" \t\xC2\xA0") + "\n<a@b.c"},
        {"digit runs", repeated("1 - ")},
        {"digits and dots", "1" + repeated(".")},
        {"many parts", repeated("a,")},
        {"many addresses", repeated("a@b.cc ")},
        {"many named addresses", repeated("A B <a@b.cc>, ")},
        {"many different addresses", differentAddresses},
        {"addresses inside longer ones", nestedAddresses},
        {"many phone numbers", repeated("555 123 4567, ")},
        {"labels", repeated("phone: 1|")},
        {"one hundred thousand short lines", shortLines},
        {"crlf lines", repeated("Ann Lee\r\nann@x.io\r\n\r\n")},
        {"deep nesting", repeated("[{\"a\":")},
        {"big json array", "[" + repeated("1.5e3,\"\\u00e9\\ud83d\\ude00\",") + "0]"},
        {"percent runs", repeated("%4%%41")},
        {"combining marks", repeated("e\xCC\x81\xCC\x81 ")},
    };
}

TEST(HostileInputTest, EveryActionAnswers) {
    for (const HostileText& hostile : hostileTexts()) {
        // Failures name the entry instead of printing its text, which can be megabytes long.
        SCOPED_TRACE(hostile.name);
        // Suggesting has no error of its own to report, so here even a TransformError fails the
        // test.
        EXPECT_NO_THROW(LocalAction::suggested(hostile.text));
        for (const LocalAction action : LocalAction::allCases()) {
            try {
                // The output is dropped: this test looks only at how the call ends, not at what it
                // returns.
                action.run(hostile.text);
            } catch (const TransformError&) {
                // A typed error is an answer.
            } catch (const std::exception& error) {
                // Records the failure and goes on, so one run lists each action that throws a
                // foreign exception on each text.
                ADD_FAILURE() << action.rawValue() << " threw " << error.what();
            }
        }
    }
}

TEST(HostileInputTest, JSONAndContactToolsAnswer) {
    for (const HostileText& hostile : hostileTexts()) {
        SCOPED_TRACE(hostile.name);
        try {
            const auto value = JSONTools::parse(hostile.text);
            EXPECT_EQ(JSONTools::parse(JSONTools::render(value, 2, false)), value);
        } catch (const JSONParseError&) {
            // Most hostile texts are no JSON: a parse error is the expected
            // answer; only what parses must render and parse back the same.
        }
        // These three calls stand outside the try block because they must cope with text that is
        // not JSON and text that holds no contacts, without throwing.
        EXPECT_NO_THROW(JSONTools::looksLikeJSON(hostile.text));
        EXPECT_NO_THROW(JSONTools::quote(hostile.text));
        EXPECT_NO_THROW(ContactsToCSV::csv(ContactsToCSV::contacts(hostile.text), true));
    }
}

}  // namespace
