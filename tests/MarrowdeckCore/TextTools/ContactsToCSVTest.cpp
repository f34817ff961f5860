#include "MarrowdeckCore/TextTools/ContactsToCSV.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace marrowdeck {
void PrintTo(const Contact& c, std::ostream* out) {
    *out << "{" << c.name << " | " << c.email << " | " << c.phone << " | " << c.company << " | " << c.title
         << " | " << c.website << " | " << c.notes << " | " << (c.isUncertain ? "uncertain" : "sure") << "}";
}
}  // namespace marrowdeck

using marrowdeck::Contact;
using marrowdeck::ContactsToCSV;
using marrowdeck::Regex;

namespace {

Contact contact(std::string name, std::string email, std::string phone, bool uncertain = false) {
    Contact c;
    c.name = std::move(name);
    c.email = std::move(email);
    c.phone = std::move(phone);
    c.isUncertain = uncertain;
    return c;
}

std::vector<std::string> texts(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

TEST(ContactsToCSVTest, ReadsTablesWithAHeaderRow) {
    EXPECT_EQ(ContactsToCSV::contacts("Name,Email\nJane Doe, jane@example.com\n"),
              std::vector<Contact>{contact("Jane Doe", "jane@example.com", "")});
    // No name or e-mail column: the free-text reading runs instead.
    const std::vector<Contact> freeText = ContactsToCSV::contacts("Phone,Company\n555-123-4567,Acme");
    ASSERT_EQ(freeText.size(), 1u);
    EXPECT_EQ(freeText[0].phone, "555-123-4567");
    EXPECT_TRUE(freeText[0].isUncertain);
    EXPECT_EQ(ContactsToCSV::contacts("Name,Email\n,\n , \n"), std::vector<Contact>{});
    // Both map to phone; the later cell wins even when empty.
    EXPECT_EQ(ContactsToCSV::contacts("Name\tPhone\tMobile\nAnn\t123 4567\t\n"),
              std::vector<Contact>{contact("Ann", "", "")});
    EXPECT_EQ(
        ContactsToCSV::contacts("\r\n  \r\nFull Name, E-Mail ,Unknown\r\n\"Doe, Jane\",jane@x.io,zzz\r\n"),
        std::vector<Contact>{contact("Doe, Jane", "jane@x.io", "")});
}

TEST(ContactsToCSVTest, SplitsDelimitedLinesHonouringQuotes) {
    const std::vector<std::tuple<std::string, char, std::vector<std::string>>> cases = {
        {"", ',', {""}},
        {"a,b,", ',', {"a", "b", ""}},
        {"\"a,b\",c", ',', {"a,b", "c"}},
        {"\"say \"\"hi\"\"\",x", ',', {"say \"hi\"", "x"}},
        {"ab\"c,d\"e,f", ',', {"abc,de", "f"}},
        {"\"a\"", ',', {"a"}},
        {"a\tb,c", '\t', {"a", "b,c"}},
    };
    for (const auto& [line, separator, cells] : cases) {
        EXPECT_EQ(ContactsToCSV::splitDelimitedLine(line, separator), cells) << line;
    }
}

TEST(ContactsToCSVTest, ReadsNamesWithAddressesInAngleBrackets) {
    EXPECT_EQ(ContactsToCSV::contacts("\"Jane Doe\" <jane@example.com>, Bob Roe <bob@example.org>"),
              (std::vector<Contact>{contact("Jane Doe", "jane@example.com", ""),
                                    contact("Bob Roe", "bob@example.org", "")}));
    EXPECT_EQ(ContactsToCSV::contacts("Jane Doe <jane@example.com>"),
              std::vector<Contact>{contact("Jane Doe", "jane@example.com", "")});
}

TEST(ContactsToCSVTest, ReadsFreeText) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Contact> expected;
    };
    Contact labelled = contact("Ann Lee", "", "call me maybe");
    Contact titled = contact("Jane Doe", "jane@acme.com", "");
    titled.title = "Head of Sales";
    titled.company = "Acme Corp";
    Contact twoMails = contact("Bob", "bob@a.io; bob@b.io", "", true);
    Contact noted = contact("Cy", "cy@c.io", "", true);
    noted.notes = "notes: likes tea and long walks";
    Contact web = contact("Dee", "", "+1 (555) 123-4567 ext. 89");
    web.website = "https://dee.dev/about";
    // The shorter link also stands inside the longer one, which goes whole.
    Contact twoLinks = contact("Dee Lee", "", "", true);
    twoLinks.website = "https://dee.dev; https://dee.dev/about";
    const std::vector<Case> cases = {
        {"two blocks",
         "Jane Doe\njane@x.io\n\nBob Roe\n555 123 4567",
         {contact("Jane Doe", "jane@x.io", ""), contact("Bob Roe", "", "555 123 4567")}},
        {"label without number", "Ann Lee\nphone: call me maybe", {labelled}},
        {"title at company", "Jane Doe, Head of Sales at Acme Corp, jane@acme.com", {titled}},
        {"same address twice",
         "Eve\neve@x.io\nE-mail: eve@x.io\n\nZed\nzed@x.io",
         {contact("Eve", "eve@x.io", ""), contact("Zed", "zed@x.io", "")}},
        {"two addresses",
         "Bob\nbob@a.io\nmail: bob@b.io\n \nZed\nzed@x.io",
         {twoMails, contact("Zed", "zed@x.io", "")}},
        {"short leftover beside an address is dropped",
         "Ann a@x.io\nBo b@x.io",
         {contact("", "a@x.io", "", true), contact("", "b@x.io", "", true)}},
        {"notes is no label", "Cy\ncy@c.io\nnotes: likes tea and long walks", {noted}},
        {"phone with extension and url", "Dee | +1 (555) 123-4567 ext. 89 | https://dee.dev/about", {web}},
        {"link inside a longer link", "Dee Lee https://dee.dev https://dee.dev/about", {twoLinks}},
        {"phone only", "555-123-4567", {contact("", "", "555-123-4567", true)}},
        {"name only", "Jane Doe", {contact("Jane Doe", "", "", true)}},
        {"date and short run are no phone", "Jo Ann, 2024-01-15, 12345", {}},
        {"lines with contacts",
         "Ann <a@x.io>\nBenny b@x.io\nCyril 555 123 4567\nsee you",
         {contact("Ann", "a@x.io", ""), contact("Benny", "b@x.io", ""), contact("Cyril", "", "555 123 4567"),
          contact("see you", "", "", true)}},
        {"grouped by class",
         "Ann Lee\nann@x.io\nBen Roe\nben@x.io\nhttps://ben.example",
         {contact("Ann Lee", "ann@x.io", ""), contact("Ben Roe", "ben@x.io", "")}},
        {"nothing", "just some words here and there, nothing else at all", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Contact> found = ContactsToCSV::contacts(c.text);
        if (std::string(c.name) == "grouped by class") {
            ASSERT_EQ(found.size(), 2u);
            EXPECT_EQ(found[1].website, "https://ben.example");
            found[1].website.clear();
        }
        if (std::string(c.name) == "date and short run are no phone") {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].phone, "");
            EXPECT_TRUE(found[0].isUncertain);
            continue;
        }
        if (std::string(c.name) == "nothing") {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_TRUE(found[0].isUncertain);
            EXPECT_FALSE(found[0].notes.empty());
            continue;
        }
        EXPECT_EQ(found, c.expected);
    }
}

TEST(ContactsToCSVTest, RemovesFoundValuesTheSameWayHoweverManyThereAre) {
    // "ann@x.io" also stands inside "Marie-Joann@x.io": every occurrence of a
    // found address goes, and the longer address with it, so no piece of it
    // is left to pass for the name, with few addresses on a line or many.
    for (const int count : {2, 15, 16, 17, 40}) {
        SCOPED_TRACE(count);
        std::string addresses = "ann@x.io Marie-Joann@x.io";
        for (int i = 2; i < count; ++i) addresses += " a" + std::to_string(i) + "@x.io";
        const std::vector<Contact> found = ContactsToCSV::contacts(addresses + "\nJane Doe");
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].name, "Jane Doe");
        EXPECT_EQ(found[0].notes, "");
        EXPECT_EQ(found[0].email.rfind("ann@x.io; Marie-Joann@x.io", 0), 0u) << found[0].email;
    }
}

TEST(ContactsToCSVTest, FindsPhoneNumbers) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"call +44 (20) 7946-0958 x12 now", {"+44 (20) 7946-0958 x12"}},
        {"0049 30 1234567", {"0049 30 1234567"}},
        {"2024-01-15", {}},
        {"123456", {}},
        {"1234567", {"1234567"}},
        {"1234567890123456", {}},
        {"555.123.4567 EXT 9", {"555.123.4567 EXT 9"}},
        {"a 555 1234 b 555 9876", {"555 1234", "555 9876"}},
        {"٠١٢٣٤٥٦٧", {"٠١٢٣٤٥٦٧"}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(texts(ContactsToCSV::phoneNumbers(text)), expected) << text;
    }
}

TEST(ContactsToCSVTest, RecognisesNames) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Jane Doe", true},
        {"Jean-Luc O'Neil Jr.", true},
        {"Zoë Ünal", true},
        {"A B C D", true},
        {"A B C D E", false},
        {"jane Doe", false},
        {"Jane2", false},
        {"", false},
        {"Jane, Doe", false},
        {std::string(51, 'A'), false},
        {std::string(50, 'A'), true},
        {"Zoe\xCC\x88 Lee", true},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ContactsToCSV::looksLikeName(text), expected) << text;
    }
}

TEST(ContactsToCSVTest, WritesCSVAndTSV) {
    EXPECT_EQ(ContactsToCSV::csv({}, false), "Name,Email,Phone,Company,Title,Website");
    EXPECT_EQ(ContactsToCSV::tsv({}, true), "Name\tEmail\tPhone\tCompany\tTitle\tWebsite\tNotes");
    Contact c = contact("Doe, \"J\"", "=cmd", "+1 555");
    c.notes = "a\tb\nc\r";
    EXPECT_EQ(
        ContactsToCSV::csv({c}, true),
        "Name,Email,Phone,Company,Title,Website,Notes\n\"Doe, \"\"J\"\"\",'=cmd,'+1 555,,,,\"a\tb\nc\r\"");
    EXPECT_EQ(ContactsToCSV::tsv({c}, false),
              "Name\tEmail\tPhone\tCompany\tTitle\tWebsite\nDoe, \"J\"\t'=cmd\t'+1 555\t\t\t");
    EXPECT_EQ(ContactsToCSV::tsv({c}, true).substr(ContactsToCSV::tsv({c}, true).rfind('\t') + 1), "a b c ");
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"", ""},
        {"plain", "plain"},
        {"=1+2", "'=1+2"},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@x", "'@x"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"a,b", "\"a,b\""},
        {"a\nb", "\"a\nb\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
    };
    for (const auto& [cell, written] : fields) EXPECT_EQ(ContactsToCSV::csvField(cell), written) << cell;
    EXPECT_EQ(
        ContactsToCSV::rows({c}),
        (std::vector<std::vector<std::string>>{{"Doe, \"J\"", "=cmd", "+1 555", "", "", "", "a\tb\nc\r"}}));
}

// Pasted into a spreadsheet ("Copy for Sheets"), a TSV cell must stay one
// cell: a tab, line feed or carriage return inside it would start another
// cell or row whose text no guard has seen.
TEST(ContactsToCSVTest, TSVCellsStayOneGuardedCell) {
    const std::vector<std::pair<std::string, std::string>> notes = {
        {"=1+2", "'=1+2"},
        {"\t=1+2", "' =1+2"},
        {"x\r=HYPERLINK(\"http://e.example\")", "x =HYPERLINK(\"http://e.example\")"},
        {"x\r\n@SUM(A1)", "x  @SUM(A1)"},
        {"x\n-2", "x -2"},
        {"a\tb", "a b"},
    };
    for (const auto& [note, written] : notes) {
        Contact c = contact("Ann", "ann@example.org", "");
        c.notes = note;
        const std::string tsv = ContactsToCSV::tsv({c}, true);
        const std::string row = tsv.substr(tsv.find('\n') + 1);
        EXPECT_EQ(row.find_first_of("\r\n"), std::string::npos) << note;
        EXPECT_EQ(row, "Ann\tann@example.org\t\t\t\t\t" + written) << note;
    }
}

// The e-mail pattern as written, whose fault is its running time.
const Regex& writtenEmailPattern() {
    static const Regex pattern(R"([A-Z0-9._%+'-]+@[A-Z0-9.-]+\.[A-Z]{2,})", Regex::caseInsensitive);
    return pattern;
}

TEST(ContactsToCSVTest, EmailSearchFindsWhatThePatternFinds) {
    std::vector<std::string> samples = {
        "jane@example.com",
        "Jane <jane.doe+tag@mail.example.co.uk>, bob@x.io; 'quoted'@x.org",
        "a@b.cc1@d.com a@b.c x@y.zz@w.qq",
        "no address",
        "KELVIN@EXAMPLE.COM \u017Fam@example.com a@b.\u212A\u017F",
        "a@@b.cc a.@b..cc -@-.io %@%.cc a@.cc a@b.c.dd.e",
        "İı@ß.ﬀ ǅ@x.Ǆǆ é@x.io a@x.ÉÉ",
    };
    const std::vector<std::string> pieces = {"a",      "b", "1",  ".",    "-", "@",      " ",
                                             "'",      "%", "cc", "x.io", "é", "@d.com", "\u017F",
                                             "\u212A", "İ", "ı",  "K",    "_", ".Z"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = 0; n < 14; ++n) text += pieces[pick(random)];
        samples.push_back(text);
    }
    std::size_t withMatches = 0;
    for (const std::string& text : samples) {
        const auto expected = ContactsToCSV::matches(writtenEmailPattern(), text);
        ASSERT_EQ(texts(ContactsToCSV::emails(text)), texts(expected)) << text;
        EXPECT_EQ(ContactsToCSV::containsEmail(text), !expected.empty()) << text;
        withMatches += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(withMatches, 5000u);
}

TEST(ContactsToCSVTest, PhonePatternFindsWhatTheWrittenOneFinds) {
    // As written, with "{5,}"; the compiled pattern splits it for ICU's sake.
    const Regex written(
        R"((?:(?:\+|00)\d{1,3}[\s.-]?)?(?:\(\d{1,4}\)[\s.-]?)?\d[\d\s.-]{5,}\d(?:\s*(?:x|ext\.?)\s*\d{1,5})?)",
        Regex::caseInsensitive);
    const std::vector<std::string> pieces = {"1",  "23", "555", "4567", " ",    "-", ".", "+",
                                             "00", "(",  ")",   "x",    "ext.", "a", "\n"};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::size_t withMatches = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        for (int n = 0; n < 16; ++n) text += pieces[pick(random)];
        const auto expected = texts(ContactsToCSV::matches(written, text));
        ASSERT_EQ(texts(ContactsToCSV::matches(ContactsToCSV::phonePattern(), text)), expected) << text;
        withMatches += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(withMatches, 1000u);
}

}  // namespace
