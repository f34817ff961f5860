/*
 * Runs the text actions through their public face: looking them up by raw name, suggesting them
 * for a text, and running them. Results are compared as whole TransformOutput values, which carry
 * the text and, for contacts, also a table, a tab-separated copy, notes and the rows to check.
 * Failures are expected as TransformError with an exact message. The last test runs several
 * actions from many threads and expects the same output as a single call.
 */
#include "MarrowdeckCore/TextTools/LocalAction.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

using marrowdeck::JSONParseError;
using marrowdeck::LocalAction;
using marrowdeck::TransformError;
using marrowdeck::TransformOutput;

namespace {

// Fills only text and notes and leaves the other fields at their defaults, as expected from
// actions that produce no table.
TransformOutput textOutput(std::string text, std::vector<std::string> notes = {}) {
    TransformOutput output;
    output.text = std::move(text);
    output.notes = std::move(notes);
    return output;
}

TEST(LocalActionTest, DescribesEveryAction) {
    const auto& all = LocalAction::allCases();
    ASSERT_EQ(all.size(), 14u);
    // The order must match the enum values, since the loop checks that each action's value equals
    // its index. A new action needs its raw name here and new counts above and below.
    const std::vector<std::string> raw = {
        "formatJSON", "minifyJSON", "validateJSON", "jsonKeyPaths", "contactsToCSV", "trimWhitespace",
        "joinLines",  "uppercase",  "lowercase",    "titleCase",    "sortLines",     "removeDuplicateLines",
        "urlEncode",  "urlDecode"};
    // Shows that the hash and equality of LocalAction keep all the actions apart.
    std::unordered_set<LocalAction> distinct;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].rawValue(), raw[i]);
        EXPECT_EQ(static_cast<std::size_t>(all[i].value()), i);
        EXPECT_EQ(LocalAction::fromRawValue(raw[i]), all[i]);
        EXPECT_FALSE(all[i].title().empty());
        distinct.insert(all[i]);
    }
    EXPECT_EQ(distinct.size(), 14u);
    // Lookup by raw name is case-sensitive, and an unknown name gives no value instead of
    // throwing.
    EXPECT_EQ(LocalAction::fromRawValue("FormatJSON"), std::nullopt);
    EXPECT_EQ(LocalAction(LocalAction::jsonKeyPaths).title(), "Extract JSON Key Paths");
    EXPECT_EQ(LocalAction(LocalAction::contactsToCSV).symbol(), "person.crop.rectangle.stack");
    EXPECT_EQ(LocalAction(LocalAction::joinLines).keywords(), "single line newline remove line breaks");
    EXPECT_EQ(LocalAction(LocalAction::uppercase).title(), "UPPERCASE");
    EXPECT_EQ(LocalAction(LocalAction::removeDuplicateLines).symbol(), "line.3.horizontal.decrease");
}

TEST(LocalActionTest, SuggestsActionsForTheText) {
    using A = LocalAction;
    // The order of suggestions is part of the check. Text that looks like JSON puts the four JSON
    // actions first. An email or phone number moves contactsToCSV ahead of the general actions;
    // otherwise it comes last. Actions on lines appear only for the text with several lines, and
    // the text with a percent sign is offered decoding in place of encoding.
    const std::vector<std::pair<std::string, std::vector<LocalAction>>> cases = {
        {"hello",
         {A::trimWhitespace, A::uppercase, A::lowercase, A::titleCase, A::urlEncode, A::contactsToCSV}},
        {R"({"a": 1})",
         {A::formatJSON, A::minifyJSON, A::validateJSON, A::jsonKeyPaths, A::trimWhitespace, A::uppercase,
          A::lowercase, A::titleCase, A::urlEncode, A::contactsToCSV}},
        {"Jane <jane@x.io>\n50%",
         {A::contactsToCSV, A::trimWhitespace, A::joinLines, A::sortLines, A::removeDuplicateLines,
          A::uppercase, A::lowercase, A::titleCase, A::urlDecode}},
        {"[{\"tel\": \"555 123 4567\"}]",
         {A::formatJSON, A::minifyJSON, A::validateJSON, A::jsonKeyPaths, A::contactsToCSV, A::trimWhitespace,
          A::uppercase, A::lowercase, A::titleCase, A::urlEncode}},
        {"", {A::trimWhitespace, A::uppercase, A::lowercase, A::titleCase, A::urlEncode, A::contactsToCSV}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(LocalAction::suggested(text), expected) << text;
    }
}

TEST(LocalActionTest, RefusesBlankText) {
    // Nul bytes and the line separator U+2028 count as blank too. The length 4 is needed because
    // the second text starts with a nul.
    for (const std::string& blank : {std::string(" \n\t\r\n\xE2\x80\xA8 "), std::string("\0 \0\n", 4)}) {
        for (const LocalAction action : LocalAction::allCases()) {
            try {
                action.run(blank);
                ADD_FAILURE() << action.rawValue();
            } catch (const TransformError& error) {
                // The blank check comes before the action itself, so even the JSON actions give
                // this error and not a parse error.
                EXPECT_EQ(error, TransformError::empty());
                EXPECT_EQ(error.message(), "Nothing to transform.");
            }
        }
    }
}

TEST(LocalActionTest, RunsTheJSONActions) {
    const std::string text = "{\"b\": [], \"a\": {\"x\": 1.50}}\n";
    EXPECT_EQ(LocalAction(LocalAction::formatJSON).run(text),
              textOutput("{\n  \"b\": [],\n  \"a\": {\n    \"x\": 1.50\n  }\n}"));
    EXPECT_EQ(LocalAction(LocalAction::minifyJSON).run(text), textOutput(R"({"b":[],"a":{"x":1.50}})"));
    // Validating returns the input as it was, final newline included, while formatting and
    // minifying above drop that newline.
    EXPECT_EQ(LocalAction(LocalAction::validateJSON).run(text), textOutput(text, {"Valid JSON"}));
    EXPECT_EQ(LocalAction(LocalAction::jsonKeyPaths).run(text), textOutput("$.b\n$.a\n$.a.x"));
    // Valid JSON without keys is a success with empty text, not an error.
    EXPECT_EQ(LocalAction(LocalAction::jsonKeyPaths).run("[1]"), textOutput(""));
    try {
        LocalAction(LocalAction::validateJSON).run("[1,2,]");
        ADD_FAILURE();
    } catch (const TransformError& error) {
        // The parser's error is wrapped whole, so its line and column reach the user's message.
        EXPECT_EQ(error, TransformError::invalidJSON(JSONParseError("Trailing comma in array", 1, 6)));
        EXPECT_EQ(error.message(), "Invalid JSON: Trailing comma in array at line 1, column 6");
    }
}

TEST(LocalActionTest, RunsContactsToCSV) {
    const TransformOutput one = LocalAction(LocalAction::contactsToCSV).run("Jane Doe <jane@x.io>");
    TransformOutput expected;
    expected.text = "Name,Email,Phone,Company,Title,Website\nJane Doe,jane@x.io,,,,";
    // The table has a Notes column even when no contact has notes; the CSV and tab-separated texts
    // leave it out in that case.
    expected.table = std::vector<std::vector<std::string>>{
        {"Name", "Email", "Phone", "Company", "Title", "Website", "Notes"},
        {"Jane Doe", "jane@x.io", "", "", "", "", ""}};
    expected.alternateText = "Name\tEmail\tPhone\tCompany\tTitle\tWebsite\nJane Doe\tjane@x.io\t\t\t\t";
    expected.notes = {"1 contact found"};
    EXPECT_EQ(one, expected);

    const TransformOutput three = LocalAction(LocalAction::contactsToCSV)
                                      .run("Ann Lee\nann@x.io\n\nBen Roe\nben@x.io\n\nsomeone 555 123 4567");
    EXPECT_EQ(three.notes, (std::vector<std::string>{"3 contacts found", "1 need review (highlighted)"}));
    // Rows count contacts from 0 without the header: Ann is 0, Ben is 1, and the uncertain third
    // entry is 2.
    EXPECT_EQ(three.uncertainRows, (std::set<int>{2}));

    // One contact with notes brings the Notes column into the CSV and the TSV.
    const TransformOutput noted =
        LocalAction(LocalAction::contactsToCSV).run("Ann Lee\nann@x.io\n\nCy\ncy@c.io\nlikes tea");
    // Once the column is there, every row has seven fields, so Ann's row ends in an extra empty
    // one.
    EXPECT_EQ(
        noted.text,
        "Name,Email,Phone,Company,Title,Website,Notes\nAnn Lee,ann@x.io,,,,,\nCy,cy@c.io,,,,,likes tea");
    EXPECT_EQ(noted.alternateText,
              "Name\tEmail\tPhone\tCompany\tTitle\tWebsite\tNotes\nAnn "
              "Lee\tann@x.io\t\t\t\t\t\nCy\tcy@c.io\t\t\t\t\tlikes tea");
    try {
        // This text is not blank, so it passes the blank check and fails only because no contact
        // is found in it.
        LocalAction(LocalAction::contactsToCSV).run("<>");
        ADD_FAILURE();
    } catch (const TransformError& error) {
        EXPECT_EQ(error, TransformError::noContactsFound());
        EXPECT_EQ(error.message(),
                  "No contacts found. Try text containing names with emails or phone numbers.");
    }
}

TEST(LocalActionTest, RunsTheTextActions) {
    using A = LocalAction;
    // \r and \n each end a line here, so \r\n leaves an empty line between a and b. Sorting
    // ignores case and reads digits as numbers, which puts 9x before 10x; the empty line after the
    // last \n sorts first. Duplicates keep the first copy: "a " differs from "a", but the two
    // spellings of é are equal. Decoding leaves a plus sign alone and returns the whole text
    // unchanged if any percent escape is broken or the bytes are not UTF-8.
    const std::vector<std::tuple<LocalAction, std::string, std::string>> cases = {
        {A::trimWhitespace, "one\t   two\n\n\n\n   three", "one two\n\nthree"},
        {A::trimWhitespace, "\n\n  a  \n \t\nb\n\n", "a\n\nb"},
        {A::trimWhitespace, "a\r\nb", "a\n\nb"},
        {A::joinLines,
         "a\n\n  b  \n\t\nc\xE2\x80\xA8"
         "d",
         "a b c d"},
        {A::uppercase, "straße ǆ", "STRASSE Ǆ"},
        {A::lowercase, "ÀB İ", "àb i̇"},
        {A::titleCase, "hello wORLD of ünicode", "Hello World Of Ünicode"},
        {A::sortLines, "b\nC\n10x\n9x\na\n", "\n9x\n10x\na\nb\nC"},
        {A::sortLines, "single", "single"},
        {A::removeDuplicateLines, "a\na \nA\na\n\n\ne\xCC\x81\n\xC3\xA9", "a\na \nA\n\ne\xCC\x81"},
        {A::removeDuplicateLines, "x\r\ny\r\n", "x\n\ny"},
        {A::urlEncode, "a b&c=d+e?f/g:h@i~é", "a%20b%26c%3Dd%2Be%3Ff/g:h@i~%C3%A9"},
        {A::urlDecode, "a%20b+c%C3%A9", "a b+cé"},
        {A::urlDecode, "100% sure", "100% sure"},
        {A::urlDecode, "bad %4", "bad %4"},
        {A::urlDecode, "bad %FF", "bad %FF"},
        {A::uppercase,
         "a\xFF"
         "b",
         "A\xEF\xBF\xBD"
         "B"},
    };
    for (const auto& [action, text, expected] : cases) {
        EXPECT_EQ(action.run(text), textOutput(expected)) << action.rawValue() << ": " << text;
    }
}

TEST(LocalActionTest, RunsOnManyThreadsAtOnce) {
    // The shared patterns and tables are built on first use, possibly by
    // several threads at once, and only read afterwards.
    const std::string text = "Jane Doe <jane@x.io>\nBob Roe, bob@x.io, +1 555 123 4567\n";
    const TransformOutput expected = LocalAction(LocalAction::contactsToCSV).run(text);
    // Sized before the threads start and not resized after, so each thread can write to its own
    // slot without a lock.
    std::vector<TransformOutput> outputs(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs.
        threads.emplace_back([&, i] {
            for (int round = 0; round < 50; ++round) {
                LocalAction::suggested(text);
                LocalAction(LocalAction::sortLines).run(text);
                // Each round overwrites the slot, so the comparison at the end sees the result of
                // the last of the 50 rounds.
                outputs[i] = LocalAction(LocalAction::contactsToCSV).run(text);
            }
        });
    }
    // All threads must be joined before the outputs are read, and a thread still joinable when
    // destroyed would end the program.
    for (std::thread& thread : threads) thread.join();
    for (const TransformOutput& output : outputs) EXPECT_EQ(output, expected);
}

}  // namespace
