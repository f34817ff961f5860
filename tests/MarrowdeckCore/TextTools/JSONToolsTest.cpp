/*
 * Pins down what the JSON tools accept, what they return and how they report errors. Most tests
 * walk a table of inputs and compare the result with a value built by hand or with literal text,
 * so a change in wording, position or spacing shows up as a failure. Parsing is the base:
 * formatting, minifying and listing key paths are checked on top of it, while the guess whether
 * text looks like JSON is held to looser rules. The tests share no state and can run in any order.
 */
#include "MarrowdeckCore/TextTools/JSONTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using marrowdeck::JSONMember;
using marrowdeck::JSONParseError;
using marrowdeck::JSONTools;
using marrowdeck::JSONValue;

namespace {

// Line and column count from 1. An error at the end of the input has the column one past the last
// character.
struct ErrorCase {
    const char* name;
    std::string text;
    std::string message;
    int line;
    int column;
};

TEST(JSONToolsTest, ReportsTheFirstErrorWithLineAndColumn) {
    const std::vector<ErrorCase> cases = {
        {"empty", "", "Empty input", 1, 1},
        {"blanks", "   ", "Empty input", 1, 4},
        {"blank lines", " \n\r\n\t", "Empty input", 3, 2},
        {"trailing comma in object", R"({"a":1,})", "Trailing comma in object", 1, 8},
        {"trailing comma in array", "[1,2,]", "Trailing comma in array", 1, 6},
        {"array ends after comma", "[1,", "Unexpected end of input", 1, 4},
        {"object ends after comma", R"({"a":1,)", "Unterminated object", 1, 8},
        {"object ends after brace", "{", "Unterminated object", 1, 2},
        {"object ends after value", R"({"a":1)", "Unterminated object", 1, 7},
        {"array ends after value", "[1", "Unterminated array", 1, 3},
        {"single-quoted key", "{'a':1}", "Object keys must be double-quoted strings", 1, 2},
        {"bare key", "{a:1}", "Object keys must be double-quoted strings", 1, 2},
        {"single-quoted string", "['a']", "Strings must use double quotes", 1, 2},
        {"leading zero", "012", "Unexpected text after the JSON value", 1, 2},
        {"dot without integer", "-.5", "Invalid number", 1, 2},
        {"lone minus", "-", "Invalid number", 1, 2},
        {"no fraction digits", "1.", "Invalid number: digits expected after '.'", 1, 3},
        {"no exponent digits", "1e+", "Invalid number exponent", 1, 4},
        {"exponent letter", "1Ex", "Invalid number exponent", 1, 3},
        {"short literal", "tru", "Invalid literal, expected 'true'", 1, 1},
        {"wrong literal", "[nul]", "Invalid literal, expected 'null'", 1, 2},
        {"literal with tail", "truex", "Unexpected text after the JSON value", 1, 5},
        {"hash", "#", "Unexpected character '#'", 1, 1},
        {"non-ascii start", "é", "Unexpected character '\xEF\xBF\xBD'", 1, 1},
        {"nul byte", std::string("[\0]", 3), std::string("Unexpected character '\0'", 24), 1, 2},
        {"raw tab in string", "\"a\tb\"", "Unescaped control character in string", 1, 3},
        {"bad escape", R"("a\x")", "Invalid escape sequence", 1, 4},
        {"short unicode escape", R"("\u12")", "Invalid \\u escape", 1, 3},
        {"bad unicode escape", R"("\u12G4")", "Invalid \\u escape", 1, 3},
        {"unterminated string", R"("abc)", "Unterminated string", 1, 5},
        {"ends after backslash", R"("abc\)", "Unterminated string", 1, 6},
        {"missing colon", R"({"a" 1})", "Expected ':' after key", 1, 6},
        {"ends after key", R"({"a")", "Expected ':' after key", 1, 5},
        {"missing comma in array", "[1 2]", "Expected ',' or ']' in array", 1, 4},
        {"missing comma in object", R"({"a":1 "b":2})", "Expected ',' or '}' in object", 1, 8},
        {"two values", "1 2", "Unexpected text after the JSON value", 1, 3},
        {"second line", "[1,\n#]", "Unexpected character '#'", 2, 1},
        {"columns count characters", "[\"é😀\", #]", "Unexpected character '#'", 1, 8},
        {"after byte-order mark", "\xEF\xBB\xBF#", "Unexpected character '#'", 1, 1},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            JSONTools::parse(c.text);
            // Reached only when parse did not throw; without it, wrongly accepted text would pass
            // unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const JSONParseError& error) {
            // Compares message, line and column in one step; the next check covers the sentence
            // that joins them.
            EXPECT_EQ(error, JSONParseError(c.message, c.line, c.column));
            EXPECT_EQ(error.description(), c.message + " at line " + std::to_string(c.line) + ", column " +
                                               std::to_string(c.column));
        }
    }
}

// The json field is a complete JSON text with its quotes, and decoded is the UTF-8 expected from
// it.
struct StringCase {
    const char* name;
    std::string json;
    std::string decoded;
};

TEST(JSONToolsTest, DecodesStrings) {
    // A valid surrogate pair joins into one character: D83D and DE00 give U+1F600. A surrogate
    // without its partner becomes U+FFFD, and what follows is still read by itself, so in high,
    // high, low only the first is replaced. FF and FE get one replacement each, the cut-off E2 82
    // one for both bytes. Some literals are split because a hex escape would otherwise take in the
    // letter after it.
    const std::vector<StringCase> cases = {
        {"short escapes", R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {"escaped tab", R"("a\tb")", "a\tb"},
        {"basic escape", R"("\u00e9\u20AC")", "é€"},
        {"surrogate pair", R"("\uD83D\uDE00")", "😀"},
        {"lone high surrogate", R"("\uD83D")", "\xEF\xBF\xBD"},
        {"high surrogate then letter", R"("\uD83D\u0041")",
         "\xEF\xBF\xBD"
         "A"},
        {"high surrogate then newline escape", R"("\uD83D\n")", "\xEF\xBF\xBD\n"},
        {"lone low surrogate", R"("\uDE00x")", "\xEF\xBF\xBDx"},
        {"two high surrogates then low", R"("\uD83D\uD83D\uDE00")", "\xEF\xBF\xBD😀"},
        {"escaped nul", R"("a\u0000b")", std::string("a\0b", 3)},
        {"raw utf-8 kept", "\"Grüße 😀\"", "Grüße 😀"},
        {"invalid bytes replaced",
         "\"a\xFF\xFE"
         "b\"",
         "a\xEF\xBF\xBD\xEF\xBF\xBD"
         "b"},
        {"truncated sequence replaced", "\"a\xE2\x82\"", "a\xEF\xBF\xBD"},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JSONTools::parse(c.json), JSONValue::string(c.decoded));
    }
}

TEST(JSONToolsTest, KeepsMemberOrderDuplicatesAndNumberText) {
    // The input starts with a byte-order mark, which the parser skips, and uses the key b twice.
    const JSONValue value =
        JSONTools::parse("\xEF\xBB\xBF{\"b\": 1.50, \"a\": [true, false, null, -0, 2E-3], \"b\": {}}");
    const JSONValue expected = JSONValue::object({
        {"b", JSONValue::number("1.50")},
        {"a", JSONValue::array({JSONValue::boolean(true), JSONValue::boolean(false), JSONValue::null(),
                                JSONValue::number("-0"), JSONValue::number("2E-3")})},
        {"b", JSONValue::object()},
    });
    EXPECT_EQ(value, expected);
    // Numbers are compared by their text, so equal amounts written differently are different
    // values.
    EXPECT_NE(JSONValue::number("1.0"), JSONValue::number("1"));
    EXPECT_NE(JSONValue::number("1"), JSONValue::string("1"));
    EXPECT_NE(JSONTools::parse(R"({"a":1,"b":2})"), JSONTools::parse(R"({"b":2,"a":1})"));
    ASSERT_NE(value.find("b"), nullptr);
    // With a duplicate key, find returns the first member, here 1.50 and not the later empty
    // object.
    EXPECT_EQ(*value.find("b"), JSONValue::number("1.50"));
    EXPECT_EQ(value.find("missing"), nullptr);
}

TEST(JSONToolsTest, LimitsNesting) {
    // For example, depth 2 with square brackets and no inner text gives [[]].
    const auto nested = [](int depth, char open, char close, const std::string& inner) {
        return std::string(depth, open) + inner + std::string(depth, close);
    };
    EXPECT_NO_THROW(JSONTools::parse(nested(511, '[', ']', "")));
    EXPECT_EQ(JSONTools::minify(nested(511, '[', ']', "")), nested(511, '[', ']', ""));
    try {
        // The limit falls between 511 and 512 levels: the error points at the 512th opening
        // bracket, before any closing bracket is read.
        JSONTools::parse(nested(512, '[', ']', ""));
        ADD_FAILURE() << "parsed";
    } catch (const JSONParseError& error) {
        EXPECT_EQ(error, JSONParseError("Nesting too deep", 1, 512));
    }
    // Objects count towards the same limit. The braces are never closed, so the message shows that
    // the depth check comes before the parser finds the end of the input.
    std::string objects;
    for (int i = 0; i < 512; ++i) objects += "{\"a\":";
    EXPECT_THROW(
        {
            try {
                JSONTools::parse(objects);
            } catch (const JSONParseError& error) {
                EXPECT_EQ(error.message(), "Nesting too deep");
                // Thrown again so that EXPECT_THROW still sees the exception after its message has
                // been checked.
                throw;
            }
        },
        JSONParseError);
    // Far past the limit the parser stops early instead of recursing on.
    EXPECT_THROW(JSONTools::parse(std::string(1'000'000, '[')), JSONParseError);
}

TEST(JSONToolsTest, FormatsAndMinifies) {
    const std::string text = R"({"b": [], "a": {"x": 1.50}})";
    // Empty arrays and objects stay on one line, and 1.50 keeps its final zero because number text
    // is passed through.
    EXPECT_EQ(JSONTools::format(text, 2), "{\n  \"b\": [],\n  \"a\": {\n    \"x\": 1.50\n  }\n}");
    EXPECT_EQ(JSONTools::minify(text), R"({"b":[],"a":{"x":1.50}})");
    EXPECT_EQ(JSONTools::format("[1,[2,{}]]", 4), "[\n    1,\n    [\n        2,\n        {}\n    ]\n]");
    EXPECT_EQ(JSONTools::format(" 42 ", 2), "42");
    // Strings are decoded and written anew, not copied: the escaped slash loses its backslash, the
    // control character stays escaped, and the lone surrogate turns into U+FFFD.
    EXPECT_EQ(JSONTools::minify(R"(["a\u0001\/é", "\uD83D"])"), "[\"a\\u0001/é\",\"\xEF\xBF\xBD\"]");
}

TEST(JSONToolsTest, QuotesText) {
    EXPECT_EQ(JSONTools::quote(""), "\"\"");
    EXPECT_EQ(JSONTools::quote("a\"b\\c/d"), R"("a\"b\\c/d")");
    EXPECT_EQ(JSONTools::quote("\b\t\n\f\r"), R"("\b\t\n\f\r")");
    EXPECT_EQ(JSONTools::quote(std::string("\0\x1f\x7f", 3)), "\"\\u0000\\u001f\x7f\"");
    EXPECT_EQ(JSONTools::quote("é😀"), "\"é😀\"");
    EXPECT_EQ(JSONTools::quote("a\xFF"), "\"a\xEF\xBF\xBD\"");
}

TEST(JSONToolsTest, ListsKeyPaths) {
    const std::string text =
        R"({"user": {"first name": "A", "id": 1}, "tags": [{"id": 1}, {"id": 2, "x y": [{"z": 0}]}],
            "user": {"id": 2}, "_ok9": null, "9no": 1, "a\"b": 2, "": 3})";
    // Paths come in order of first appearance, each once, so the second user object adds nothing.
    // All elements of an array share [*], and a path is listed only where it ends in a key, so
    // $.tags[*] alone is missing. Keys such as "9no", "first name" or the empty key do not fit the
    // dot form and are put in brackets as quoted JSON strings.
    const std::vector<std::string> expected = {
        "$.user",
        "$.user[\"first name\"]",
        "$.user.id",
        "$.tags",
        "$.tags[*].id",
        "$.tags[*][\"x y\"]",
        "$.tags[*][\"x y\"][*].z",
        "$._ok9",
        "$[\"9no\"]",
        "$[\"a\\\"b\"]",
        "$[\"\"]",
    };
    EXPECT_EQ(JSONTools::keyPaths(text), expected);
    EXPECT_TRUE(JSONTools::keyPaths("42").empty());
    EXPECT_TRUE(JSONTools::keyPaths("{}").empty());
    // Arrays without any object inside have no keys, so even nested ones yield no path.
    EXPECT_TRUE(JSONTools::keyPaths("[[1], []]").empty());
    EXPECT_EQ(JSONTools::keyPaths(R"({"a\n": 1})"), std::vector<std::string>{"$[\"a\\n\"]"});
    EXPECT_THROW(JSONTools::keyPaths("{"), JSONParseError);
}

TEST(JSONToolsTest, GuessesWhetherTextLooksLikeJSON) {
    // Only the outer characters count, after trimming: "[1,2,]" passes though the parser refuses
    // it. The brackets must match and be two separate characters. A combining mark after a bracket
    // merges with it into another character, which no longer counts as a bracket. The line
    // separator U+2028 is trimmed like other white space.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"[1,2,]", true},
        {" \n{\"a\": 1}\t\n", true},
        {"{}", true},
        {"[]", true},
        {"{", false},
        {"}", false},
        {"{]", false},
        {"[}", false},
        {"", false},
        {"   ", false},
        {"text", false},
        {"{a} b", false},
        {"{\xCC\x81}", false},
        {"[1]\xCC\x81", false},
        {"\xE2\x80\xA8[x]", true},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(JSONTools::looksLikeJSON(text), expected) << text;
    }
}

}  // namespace
