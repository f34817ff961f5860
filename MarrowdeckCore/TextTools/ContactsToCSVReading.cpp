// The two readings of pasted contacts: a table with a header row, or free
// text cut into one record per person.
#include <set>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/ContactsToCSV.h"
#include "MarrowdeckCore/TextTools/NamedEmailMatcher.h"
#include "MarrowdeckCore/TextTools/TextClasses.h"

namespace marrowdeck {
namespace {

using textclasses::trimBlanks;

// The views point at string literals, so they stay valid for the whole run.
struct LabelRow {
    ContactsToCSV::Field field;
    std::vector<std::string_view> labels;
};

// Labels must be written in lower case with no outer blanks, because parseTable trims and
// lower-cases a header before the exact comparison in fieldForLabel. No row maps to notes, so a
// column headed "notes" is skipped in a table.
const std::vector<LabelRow>& fieldLabels() {
    using Field = ContactsToCSV::Field;
    static const std::vector<LabelRow> rows = {
        {Field::name, {"name", "full name", "contact"}},
        {Field::email, {"email", "e-mail", "mail", "email address"}},
        {Field::phone, {"phone", "tel", "telephone", "mobile", "cell", "phone number", "whatsapp"}},
        {Field::company, {"company", "organization", "organisation", "org", "employer", "business"}},
        {Field::title, {"title", "role", "position", "job title"}},
        {Field::website, {"website", "web", "url", "site", "linkedin"}},
    };
    return rows;
}

// Gives a writable reference into the contact, valid only as long as the contact is. Notes leaves
// the switch and is served by the final return, so there is a result on every path.
std::string& fieldOf(Contact& contact, ContactsToCSV::Field field) {
    switch (field) {
        case ContactsToCSV::Field::name:
            return contact.name;
        case ContactsToCSV::Field::email:
            return contact.email;
        case ContactsToCSV::Field::phone:
            return contact.phone;
        case ContactsToCSV::Field::company:
            return contact.company;
        case ContactsToCSV::Field::title:
            return contact.title;
        case ContactsToCSV::Field::website:
            return contact.website;
        case ContactsToCSV::Field::notes:
            break;
    }
    return contact.notes;
}

// Turns "\r\n" and a lone "\r" into one "\n" each, since the later steps split on "\n" alone.
// "a\r\n\r\nb" becomes "a\n\nb", which keeps the blank line that splitRecords looks for.
std::string normalizeLineEnds(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// The views point into the text passed in, which must outlive them.
std::vector<std::string_view> trimmedNonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (const std::string_view line : textclasses::split(text, "\n")) {
        const std::string_view trimmed = trimBlanks(line);
        if (!trimmed.empty()) lines.push_back(trimmed);
    }
    return lines;
}

bool holdsEmailOrPhone(std::string_view line) {
    return ContactsToCSV::containsEmail(line) || !ContactsToCSV::phoneNumbers(line).empty();
}

enum class LineClass { email, phone, url, name, other };

// The first test that succeeds decides, so a line with both an address and a phone number counts
// as email.
LineClass classify(std::string_view line) {
    if (ContactsToCSV::containsEmail(line)) return LineClass::email;
    if (!ContactsToCSV::phoneNumbers(line).empty()) return LineClass::phone;
    if (!ContactsToCSV::matches(ContactsToCSV::urlPattern(), line).empty()) return LineClass::url;
    if (ContactsToCSV::looksLikeName(line)) return LineClass::name;
    return LineClass::other;
}

}  // namespace

std::optional<ContactsToCSV::Field> ContactsToCSV::fieldForLabel(std::string_view label) {
    for (const LabelRow& row : fieldLabels()) {
        for (const std::string_view candidate : row.labels) {
            if (candidate == label) return row.field;
        }
    }
    return std::nullopt;
}

void ContactsToCSV::mergeField(std::string_view value, Field field, Contact& contact) {
    std::string& current = fieldOf(contact, field);
    if (current.empty()) {
        current = value;
    } else if (current != value) {
        current += "; ";
        current += value;
        contact.isUncertain = true;
    }
}

// Repair and line-end cleanup come first because both readings rely on them. A recognized table is
// final even when its rows yield no contacts; free text is tried only when parseTable returns
// nullopt.
std::vector<Contact> ContactsToCSV::contacts(std::string_view text) {
    const std::string normalized = normalizeLineEnds(unicode::repairUtf8(text));
    if (std::optional<std::vector<Contact>> table = parseTable(normalized)) return *table;
    std::vector<Contact> found;
    for (const std::string& record : splitRecords(normalized)) {
        Contact contact = makeContact(record);
        if (!contact.isEmpty()) found.push_back(std::move(contact));
    }
    return found;
}

std::optional<std::vector<Contact>> ContactsToCSV::parseTable(std::string_view text) {
    std::vector<std::string_view> lines;
    for (const std::string_view line : textclasses::split(text, "\n")) {
        // The line is kept untrimmed, so an empty first cell still holds its place and the later
        // cells stay under their headers.
        if (!trimBlanks(line).empty()) lines.push_back(line);
    }
    if (lines.size() < 2) return std::nullopt;
    // A tab anywhere in the header row wins over commas.
    const char separator = lines[0].find('\t') != std::string_view::npos ? '\t' : ',';
    std::vector<std::optional<Field>> columns;
    bool hasNameOrEmail = false;
    std::size_t mapped = 0;
    for (const std::string_view header : textclasses::split(lines[0], std::string_view(&separator, 1))) {
        const std::optional<Field> field = fieldForLabel(unicode::toLower(trimBlanks(header)));
        if (field) {
            ++mapped;
            hasNameOrEmail = hasNameOrEmail || *field == Field::name || *field == Field::email;
        }
        // Unknown headers are stored as nullopt too, so that an index into columns is also the
        // index of the cell.
        columns.push_back(field);
    }
    // Two known headers, one of them a name or email, are what tells a table from prose:
    // "Name,Phone" passes, while "Phone,Company" and a lone "Name" do not.
    if (mapped < 2 || !hasNameOrEmail) return std::nullopt;
    std::vector<Contact> contacts;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Contact contact;
        const std::vector<std::string> cells = splitDelimitedLine(lines[i], separator);
        // Short rows leave their remaining fields empty, and cells beyond the header are ignored.
        for (std::size_t column = 0; column < cells.size() && column < columns.size(); ++column) {
            if (columns[column]) fieldOf(contact, *columns[column]) = trimBlanks(cells[column]);
        }
        if (!contact.isEmpty()) contacts.push_back(std::move(contact));
    }
    return contacts;
}

// Separators inside quotation marks are kept as text: "Lee, Ann",x gives the cells Lee, Ann and x.
// The marks themselves are dropped.
std::vector<std::string> ContactsToCSV::splitDelimitedLine(std::string_view line, char separator) {
    // Quotation marks and separators are ASCII and never occur inside a
    // multi-byte character, so the line can be walked byte by byte.
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"') {
            quoted = false;
            if (i + 1 >= line.size()) break;
            // A closing mark can only be judged by the byte after it, which is consumed here. A
            // second mark is a literal one and reopens the quotation, so "a""b" reads as a"b.
            const char next = line[++i];
            if (next == '"') {
                cell += '"';
                quoted = true;
            } else if (next == separator) {
                cells.push_back(std::move(cell));
                cell.clear();
            } else {
                cell += next;
            }
        } else if (!quoted && c == '"') {
            quoted = true;
        } else if (!quoted && c == separator) {
            cells.push_back(std::move(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no separator behind it; "a," therefore gives "a" and an empty cell.
    cells.push_back(std::move(cell));
    return cells;
}

// Tries four ways to cut the text, in a fixed order: named addresses, blank lines, one record per
// line, then groups of lines. The first three are accepted only when they give at least two
// records; the last takes whatever is left.
std::vector<std::string> ContactsToCSV::splitRecords(std::string_view text) {
    std::vector<std::string> records;
    const std::vector<NamedEmailMatch> named = NamedEmailMatcher::all(text);
    if (named.size() >= 2) {
        for (const NamedEmailMatch& match : named) records.emplace_back(match.whole.in(text));
        return records;
    }

    std::vector<std::string_view> block;
    for (const std::string_view line : textclasses::split(text, "\n")) {
        if (trimBlanks(line).empty()) {
            if (!block.empty()) records.push_back(textclasses::join(block, "\n"));
            block.clear();
        } else {
            block.push_back(line);
        }
    }
    if (!block.empty()) records.push_back(textclasses::join(block, "\n"));
    if (records.size() >= 2) return records;
    // A single block means blank lines divide nothing, so it is discarded before the finer cuts,
    // which would otherwise return its text twice.
    records.clear();

    const std::vector<std::string_view> lines = trimmedNonEmptyLines(text);
    if (lines.size() >= 2) {
        std::size_t withContact = 0;
        for (const std::string_view line : lines) withContact += holdsEmailOrPhone(line) ? 1 : 0;
        // One record per line needs contact data on at least 60% of the lines: 2 of 3 passes (2
        // against 1.8), 2 of 4 does not (2 against 2.4).
        if (static_cast<double>(withContact) >= 0.6 * static_cast<double>(lines.size())) {
            for (const std::string_view line : lines) records.emplace_back(line);
            return records;
        }
    }

    std::vector<std::string_view> group;
    std::set<LineClass> seen;
    for (const std::string_view line : lines) {
        const LineClass lineClass = classify(line);
        // A kind of line already seen in this group starts the next record. Lines classed name,
        // email, name, email split before the second name. Lines classed other never start a
        // record; they stay with the group above.
        if (lineClass != LineClass::other && seen.count(lineClass) > 0) {
            records.push_back(textclasses::join(group, "\n"));
            group.clear();
            seen.clear();
        }
        group.push_back(line);
        seen.insert(lineClass);
    }
    if (!group.empty()) records.push_back(textclasses::join(group, "\n"));
    return records;
}

}  // namespace marrowdeck
