#pragma once
// Turns pasted text that describes people (name and address lines, "Name
// <address>" lists, blocks of labelled lines, spreadsheet exports with a
// header row) into contacts, and writes contacts as CSV or TSV. Pure
// functions; the compiled patterns are built once and shared by all threads.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MarrowdeckCore/Common/Regex.h"
#include "MarrowdeckCore/TextTools/Contact.h"

namespace marrowdeck {

class ContactsToCSV {
public:
    enum class Field { name, email, phone, company, title, website, notes };

    // "Name", "Email", "Phone", "Company", "Title", "Website", "Notes".
    static const std::array<std::string, 7>& headers();

    // The non-empty contacts found in the text, possibly none. Never fails.
    static std::vector<Contact> contacts(std::string_view text);

    // Each contact's seven text fields in header order.
    static std::vector<std::vector<std::string>> rows(const std::vector<Contact>& contacts);
    // Header line and one line per contact, without a final line break; six
    // columns (no Notes) unless `includeNotes`.
    static std::string csv(const std::vector<Contact>& contacts, bool includeNotes);
    static std::string tsv(const std::vector<Contact>& contacts, bool includeNotes);
    static std::string csvField(std::string_view cell);
    // An apostrophe before a cell a spreadsheet would read as a formula.
    static std::string guardFormula(std::string_view cell);

    // The pieces of the reading, open for tests. Text must be well-formed
    // UTF-8 with LF line ends.
    static std::optional<Field> fieldForLabel(std::string_view trimmedLowercaseLabel);
    static std::optional<std::vector<Contact>> parseTable(std::string_view text);
    static std::vector<std::string> splitDelimitedLine(std::string_view line, char separator);
    static std::vector<std::string> splitRecords(std::string_view text);
    static Contact makeContact(std::string_view record);
    static void mergeField(std::string_view value, Field field, Contact& contact);
    static bool looksLikeName(std::string_view text);
    static std::vector<std::string_view> phoneNumbers(std::string_view text);
    static std::vector<std::string_view> matches(const Regex& pattern, std::string_view text);

    // The e-mail addresses in the text, and whether there is one at all.
    static std::vector<std::string_view> emails(std::string_view text);
    static bool containsEmail(std::string_view text);
    // The compiled patterns.
    static const Regex& urlPattern();
    static const Regex& phonePattern();
    static const Regex& isoDatePattern();
};

}  // namespace marrowdeck
