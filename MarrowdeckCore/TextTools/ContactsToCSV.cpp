#include "MarrowdeckCore/TextTools/ContactsToCSV.h"

namespace marrowdeck {
namespace {

bool startsWithFormulaLeader(std::string_view cell) {
    if (cell.empty()) return false;
    const char first = cell.front();
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r';
}

// A spreadsheet that takes pasted TSV starts a new cell at a tab and a new
// row at a line feed or a carriage return, so all three become spaces: left
// in, the text after them would open a cell of its own, past the guard. The
// guard looks at the cell as given, so a leading tab is guarded before it
// turns into a space.
std::string tsvCell(std::string_view cell) {
    std::string result = ContactsToCSV::guardFormula(cell);
    for (char& c : result) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return result;
}

template <typename CellWriter>
std::string delimited(const std::vector<Contact>& contacts, bool includeNotes, char separator,
                      CellWriter writeCell) {
    const std::size_t columns = includeNotes ? 7 : 6;
    std::string out;
    const auto appendLine = [&](const auto& cells) {
        for (std::size_t i = 0; i < columns; ++i) {
            if (i > 0) out += separator;
            out += writeCell(cells[i]);
        }
    };
    appendLine(ContactsToCSV::headers());
    for (const std::vector<std::string>& row : ContactsToCSV::rows(contacts)) {
        out += '\n';
        appendLine(row);
    }
    return out;
}

}  // namespace

const std::array<std::string, 7>& ContactsToCSV::headers() {
    static const std::array<std::string, 7> titles = {"Name",  "Email",   "Phone", "Company",
                                                      "Title", "Website", "Notes"};
    return titles;
}

std::vector<std::vector<std::string>> ContactsToCSV::rows(const std::vector<Contact>& contacts) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(contacts.size());
    for (const Contact& c : contacts)
        rows.push_back({c.name, c.email, c.phone, c.company, c.title, c.website, c.notes});
    return rows;
}

std::string ContactsToCSV::csv(const std::vector<Contact>& contacts, bool includeNotes) {
    return delimited(contacts, includeNotes, ',', [](const std::string& cell) { return csvField(cell); });
}

std::string ContactsToCSV::tsv(const std::vector<Contact>& contacts, bool includeNotes) {
    return delimited(contacts, includeNotes, '\t', [](const std::string& cell) { return tsvCell(cell); });
}

std::string ContactsToCSV::csvField(std::string_view cell) {
    const std::string guarded = guardFormula(cell);
    if (guarded.find_first_of(",\"\n\r") == std::string::npos) return guarded;
    std::string quoted = "\"";
    for (const char c : guarded) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string ContactsToCSV::guardFormula(std::string_view cell) {
    if (startsWithFormulaLeader(cell)) return "'" + std::string(cell);
    return std::string(cell);
}

}  // namespace marrowdeck
