/*
 * Describes the local text actions, suggests which ones suit a text and runs them. An action is a
 * thin wrapper around its enum value, which indexes the actionInfo table for its names and selects
 * the branch in runOn. Both suggested and run repair the input's UTF-8 first, so the helpers
 * behind them work on the repaired copy. run is the entry point that also rejects blank text and
 * turns JSON parse errors into TransformError.
 */
#include "MarrowdeckCore/TextTools/LocalAction.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/ContactsToCSV.h"
#include "MarrowdeckCore/TextTools/JSONTools.h"
#include "MarrowdeckCore/TextTools/LineTransforms.h"
#include "MarrowdeckCore/TextTools/PercentEncoding.h"
#include "MarrowdeckCore/TextTools/TextClasses.h"

namespace marrowdeck {
namespace {

struct ActionInfo {
    std::string_view rawValue;
    std::string_view title;
    std::string_view symbol;
    std::string_view keywords;
};

// Indexed directly by the enum value, so the rows must follow the order of LocalAction::Case. The
// compiler rejects a surplus row, but a missing one would leave empty strings at the end, and
// swapped rows would go unnoticed.
constexpr std::array<ActionInfo, LocalAction::caseCount> actionInfo = {{
    {"formatJSON", "Format JSON", "curlybraces", "json pretty beautify indent"},
    {"minifyJSON", "Minify JSON", "curlybraces", "json compact"},
    {"validateJSON", "Validate JSON", "curlybraces", "json lint check"},
    {"jsonKeyPaths", "Extract JSON Key Paths", "curlybraces", "json keys jsonpath"},
    {"contactsToCSV", "Contacts to CSV", "person.crop.rectangle.stack",
     "contacts csv spreadsheet emails phones table sheets"},
    {"trimWhitespace", "Clean Up Whitespace", "text.justify.left", "trim spaces clean"},
    {"joinLines", "Join Lines", "arrow.right.to.line", "single line newline remove line breaks"},
    {"uppercase", "UPPERCASE", "textformat", "case capitalize"},
    {"lowercase", "lowercase", "textformat", "case capitalize"},
    {"titleCase", "Title Case", "textformat", "case capitalize"},
    {"sortLines", "Sort Lines", "arrow.up.arrow.down", "alphabetical order"},
    {"removeDuplicateLines", "Remove Duplicate Lines", "line.3.horizontal.decrease", "dedupe unique"},
    {"urlEncode", "URL Encode", "link", "percent encoding url"},
    {"urlDecode", "URL Decode", "link", "percent encoding url"},
}};

// Turns "hELLO wORLD" into "Hello World". The null argument lets ICU open its own word iterator,
// and the root locale keeps the result free of language-specific mappings such as the Turkish
// dotted i.
std::string titleCased(std::string_view text) {
    icu::UnicodeString string = unicode::toUnicodeString(text);
    // Word boundaries from ICU's word break rules; the first cased letter of
    // each word goes to title case, every other letter to lower case.
    string.toTitle(nullptr, icu::Locale::getRoot());
    return unicode::toUtf8(string);
}

bool hasPhoneNumber(std::string_view text) { return !ContactsToCSV::phoneNumbers(text).empty(); }

// Builds the CSV, the TSV and the table from one list of contacts, so their rows line up. An empty
// list throws instead of giving a table with headers alone.
TransformOutput contactsOutput(std::string_view text) {
    const std::vector<Contact> contacts = ContactsToCSV::contacts(text);
    if (contacts.empty()) throw TransformError::noContactsFound();
    bool includeNotes = false;
    TransformOutput output;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        // One contact with notes is enough to switch the notes on for the whole CSV and TSV.
        includeNotes = includeNotes || !contacts[i].notes.empty();
        // These indices count contacts from zero and leave out the header: contact 0 is row 1 of
        // output.table.
        if (contacts[i].isUncertain) output.uncertainRows.insert(static_cast<int>(i));
    }
    output.text = ContactsToCSV::csv(contacts, includeNotes);
    std::vector<std::vector<std::string>> table;
    // The range takes its two ends from separate calls, so headers() has to return a reference to
    // one lasting container; a fresh copy per call would pair iterators of different objects.
    table.emplace_back(ContactsToCSV::headers().begin(), ContactsToCSV::headers().end());
    for (std::vector<std::string>& row : ContactsToCSV::rows(contacts)) table.push_back(std::move(row));
    output.table = std::move(table);
    output.alternateText = ContactsToCSV::tsv(contacts, includeNotes);
    output.notes.push_back(std::to_string(contacts.size()) + " contact" + (contacts.size() == 1 ? "" : "s") +
                           " found");
    if (!output.uncertainRows.empty()) {
        output.notes.push_back(std::to_string(output.uncertainRows.size()) + " need review (highlighted)");
    }
    return output;
}

// Expects repaired, non-blank text, which run ensures. A JSONParseError from the JSON branches is
// left for run to translate. The switch has no default, so an enum value added without a branch
// would reach the end and return an empty output.
TransformOutput runOn(LocalAction::Case action, const std::string& text) {
    TransformOutput output;
    switch (action) {
        case LocalAction::formatJSON:
            output.text = JSONTools::format(text, 2);
            break;
        case LocalAction::minifyJSON:
            output.text = JSONTools::minify(text);
            break;
        case LocalAction::validateJSON:
            // The parsed value is dropped because the verdict lies in whether parse throws.
            // Getting past this line means the text is valid, and it is returned without
            // reformatting.
            JSONTools::parse(text);
            output.text = text;
            output.notes.push_back("Valid JSON");
            break;
        case LocalAction::jsonKeyPaths:
            output.text = textclasses::join(JSONTools::keyPaths(text), "\n");
            break;
        case LocalAction::contactsToCSV:
            return contactsOutput(text);
        case LocalAction::trimWhitespace:
            output.text = linetransforms::trimWhitespace(text);
            break;
        case LocalAction::joinLines:
            output.text = linetransforms::joinLines(text);
            break;
        case LocalAction::uppercase:
            output.text = unicode::toUpper(text);
            break;
        case LocalAction::lowercase:
            output.text = unicode::toLower(text);
            break;
        case LocalAction::titleCase:
            output.text = titleCased(text);
            break;
        case LocalAction::sortLines:
            output.text = linetransforms::sortLines(text);
            break;
        case LocalAction::removeDuplicateLines:
            output.text = linetransforms::removeDuplicateLines(text);
            break;
        case LocalAction::urlEncode:
            output.text = percentencoding::encode(text);
            break;
        case LocalAction::urlDecode:
            // When decode yields no value, the text comes back unchanged rather than as an error.
            output.text = percentencoding::decode(text).value_or(text);
            break;
    }
    return output;
}

}  // namespace

const std::array<LocalAction, LocalAction::caseCount>& LocalAction::allCases() {
    // This list sets the display order, separate from the enum values that index actionInfo.
    // LocalAction has no default constructor, so a list shorter than caseCount does not compile.
    static constexpr std::array<LocalAction, caseCount> cases = {
        formatJSON, minifyJSON, validateJSON, jsonKeyPaths, contactsToCSV,        trimWhitespace, joinLines,
        uppercase,  lowercase,  titleCase,    sortLines,    removeDuplicateLines, urlEncode,      urlDecode,
    };
    return cases;
}

// Matches the raw value exactly, case included; an unknown name gives nullopt.
std::optional<LocalAction> LocalAction::fromRawValue(std::string_view rawValue) {
    for (const LocalAction action : allCases()) {
        if (action.rawValue() == rawValue) return action;
    }
    return std::nullopt;
}

std::string_view LocalAction::rawValue() const { return actionInfo[case_].rawValue; }
std::string_view LocalAction::title() const { return actionInfo[case_].title; }
std::string_view LocalAction::symbol() const { return actionInfo[case_].symbol; }
std::string_view LocalAction::keywords() const { return actionInfo[case_].keywords; }

// Builds the list from the most specific actions to the general ones. For "a%20b", with no contact
// detected, it gives trimWhitespace, uppercase, lowercase, titleCase, urlDecode, contactsToCSV.
std::vector<LocalAction> LocalAction::suggested(std::string_view input) {
    const std::string text = unicode::repairUtf8(input);
    std::vector<LocalAction> actions;
    if (JSONTools::looksLikeJSON(text))
        actions.insert(actions.end(), {formatJSON, minifyJSON, validateJSON, jsonKeyPaths});
    // The phone scan collects all numbers just to test for one, so it runs only when no email was
    // found.
    const bool holdsContact = ContactsToCSV::containsEmail(text) || hasPhoneNumber(text);
    if (holdsContact) actions.push_back(contactsToCSV);
    actions.push_back(trimWhitespace);
    if (text.find('\n') != std::string::npos)
        actions.insert(actions.end(), {joinLines, sortLines, removeDuplicateLines});
    actions.insert(actions.end(), {uppercase, lowercase, titleCase});
    // A single percent sign decides between the two URL actions, so a list never holds both.
    actions.push_back(text.find('%') != std::string::npos ? urlDecode : urlEncode);
    // Contacts to CSV is always offered: early when a contact was detected, otherwise last. The
    // two opposite conditions keep it from appearing twice.
    if (!holdsContact) actions.push_back(contactsToCSV);
    return actions;
}

TransformOutput LocalAction::run(std::string_view input) const {
    const std::string text = unicode::repairUtf8(input);
    // Blank input is refused before any action runs, so none of them has to handle it.
    if (unicode::isBlank(text)) throw TransformError::empty();
    try {
        return runOn(case_, text);
    } catch (const JSONParseError& error) {
        throw TransformError::invalidJSON(error);
    }
}

}  // namespace marrowdeck
