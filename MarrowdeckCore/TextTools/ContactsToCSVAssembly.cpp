// Builds one contact from one record of free text, field by field.
#include <unicode/uchar.h>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/ContactsToCSV.h"
#include "MarrowdeckCore/TextTools/NamedEmailMatcher.h"
#include "MarrowdeckCore/TextTools/OccurrenceBlanker.h"
#include "MarrowdeckCore/TextTools/TextClasses.h"

namespace marrowdeck {
namespace {

using textclasses::trimBlanks;

// Trimmed only from the ends of a leftover, so the hyphen inside "Smith-Jones" stays.
bool isSeparatorCharacter(char32_t c) {
    switch (c) {
        case ',':
        case ';':
        case '|':
        case ':':
        case '-':
        case 0x2013:
        case '(':
        case ')':
        case '[':
        case ']':
        case '<':
        case '>':
        case '"':
        case '\'':
            return true;
        default:
            return false;
    }
}

bool isNameTrimCharacter(char32_t c) { return unicode::isWhitespace(c) || c == '"' || c == '\'' || c == ','; }

// Lets readLabelled tell the colon of a link from the colon after a label, in either letter case.
bool startsWithHTTP(std::string_view part) {
    if (part.size() < 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const char lower = static_cast<char>(part[i] >= 'A' && part[i] <= 'Z' ? part[i] + 32 : part[i]);
        if (lower != "http"[i]) return false;
    }
    return true;
}

// A record of several lines is cut at its line breaks only, so commas within a line stay. A single
// line is cut at commas, semicolons, tabs and bars, then each piece at spaced dashes: "Jane Doe,
// Acme - Sales" ends as three parts. The pieces are views into record.
std::vector<std::string_view> partsOf(std::string_view record) {
    const std::vector<std::string_view> lines = textclasses::split(record, "\n");
    if (lines.size() != 1) return lines;
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= record.size(); ++i) {
        if (i == record.size() || record[i] == ',' || record[i] == ';' || record[i] == '\t' ||
            record[i] == '|') {
            pieces.push_back(record.substr(start, i - start));
            start = i + 1;
        }
    }
    // The dash needs a space on both sides, which keeps "Smith-Jones" and "555-1234" whole.
    for (const std::string_view dash : {std::string_view(" - "), std::string_view(" \xE2\x80\x93 ")}) {
        std::vector<std::string_view> next;
        for (const std::string_view piece : pieces) {
            for (const std::string_view part : textclasses::split(piece, dash)) next.push_back(part);
        }
        pieces = std::move(next);
    }
    return pieces;
}

// Gathers one contact in two steps: read takes values out of each part and keeps what remains,
// then placeLeftovers, called once after the last part, gives the remains a place. That has to
// wait, because a later labelled part may still fill the name, title or company.
class ContactAssembler {
public:
    Contact& contact() { return contact_; }

    // Reads one trimmed, non-empty part into the contact or its leftovers.
    void read(std::string_view part) {
        if (readLabelled(part)) return;
        bool foundAny = false;
        // Addresses go first, then links, then phone numbers, each searched for in what the step
        // before left. A run of digits inside an address or a link is thus gone before the phone
        // search could take it.
        std::string rest = take(part, ContactsToCSV::emails(part), ContactsToCSV::Field::email, foundAny);
        rest = take(rest, ContactsToCSV::matches(ContactsToCSV::urlPattern(), rest),
                    ContactsToCSV::Field::website, foundAny);
        rest = take(rest, ContactsToCSV::phoneNumbers(rest), ContactsToCSV::Field::phone, foundAny);
        const std::string_view leftover = textclasses::trim(
            rest, [](char32_t c) { return textclasses::isBlank(c) || isSeparatorCharacter(c); });
        if (leftover.empty()) return;
        // After a value was found, a scrap such as "Tel" in "Tel 555 123 4567" is dropped; with
        // nothing found, a part as short as "Bob" is kept.
        if (foundAny && textclasses::characterCount(leftover) <= 3) return;
        leftovers_.emplace_back(leftover);
    }

    void placeLeftovers() {
        for (std::size_t i = 0; i < leftovers_.size(); ++i) {
            const std::string& leftover = leftovers_[i];
            if (contact_.name.empty() && ContactsToCSV::looksLikeName(leftover)) {
                contact_.name = leftover;
                continue;
            }
            const std::vector<std::string_view> atParts = textclasses::split(leftover, " at ");
            // "Head of Sales at Acme" fails the name test on "of" and splits here into a title and
            // a company. Both must still be empty, so a labelled value is not overwritten.
            if (atParts.size() == 2 && contact_.title.empty() && contact_.company.empty()) {
                contact_.title = trimBlanks(atParts[0]);
                contact_.company = trimBlanks(atParts[1]);
                continue;
            }
            // Only the first leftover may become a guessed name, and only with fewer than five
            // words: "jane doe" is taken this way and marked uncertain.
            if (contact_.name.empty() && i == 0 && textclasses::spaceSeparatedWordCount(leftover) < 5) {
                contact_.name = leftover;
                contact_.isUncertain = true;
                continue;
            }
            if (!contact_.notes.empty()) contact_.notes += "; ";
            contact_.notes += leftover;
            contact_.isUncertain = true;
        }
    }

private:
    bool readLabelled(std::string_view part) {
        const std::size_t colon = part.find(':');
        if (colon == std::string_view::npos || startsWithHTTP(part)) return false;
        const std::string label = unicode::toLower(trimBlanks(part.substr(0, colon)));
        const std::string_view value = trimBlanks(part.substr(colon + 1));
        const std::optional<ContactsToCSV::Field> field = ContactsToCSV::fieldForLabel(label);
        // On false the contact is untouched and read searches the part as free text.
        if (!field || value.empty()) return false;
        ContactsToCSV::mergeField(value, *field, contact_);
        return true;
    }

    std::string take(std::string_view part, const std::vector<std::string_view>& found,
                     ContactsToCSV::Field field, bool& foundAny) {
        if (found.empty()) return std::string(part);
        foundAny = true;
        for (const std::string_view text : found) ContactsToCSV::mergeField(text, field, contact_);
        // Every occurrence of a found text goes, also one inside another
        // found text, which goes whole: no piece of a value is left to be
        // read as a name or a note.
        return occurrenceblanker::blankAll(part, found);
    }

    Contact contact_;
    std::vector<std::string> leftovers_;
};

}  // namespace

Contact ContactsToCSV::makeContact(std::string_view record) {
    ContactAssembler assembler;
    if (const std::optional<NamedEmailMatch> named = NamedEmailMatcher::first(record)) {
        const RegexSpan& nameSpan = named->quotedName.matched() ? named->quotedName : named->bareName;
        assembler.contact().name = textclasses::trim(nameSpan.in(record), isNameTrimCharacter);
        assembler.contact().email = named->address.in(record);
        const std::string rest =
            std::string(record.substr(0, named->whole.begin)) + std::string(record.substr(named->whole.end));
        const std::string_view left = textclasses::trim(
            rest, [](char32_t c) { return unicode::isWhitespace(c) || textclasses::isPunctuation(c); });
        // With only white space and punctuation around the match, the name and address are the
        // whole record, and the contact returns without being marked uncertain.
        if (left.empty()) return assembler.contact();
    }
    for (const std::string_view rawPart : partsOf(record)) {
        const std::string_view part = trimBlanks(rawPart);
        if (!part.empty()) assembler.read(part);
    }
    assembler.placeLeftovers();
    Contact& contact = assembler.contact();
    if (contact.name.empty() || (contact.email.empty() && contact.phone.empty())) contact.isUncertain = true;
    return contact;
}

// Accepts one to four words of at most 50 characters in total, made of letters, hyphens,
// apostrophes and full stops, with a capital at each word start: "Anne-Marie O'Neil" passes, "Jane
// van Dyke" fails at "v".
bool ContactsToCSV::looksLikeName(std::string_view text) {
    const std::size_t wordCount = textclasses::spaceSeparatedWordCount(text);
    if (wordCount < 1 || wordCount > 4) return false;
    if (textclasses::characterCount(text) > 50) return false;
    bool wordStart = true;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const auto c = static_cast<UChar32>(textclasses::nextCodePoint(text, offset));
        // A letter written as a base and a combining accent would otherwise fail, since the accent
        // is not alphabetic. Skipping it leaves wordStart as it was.
        const auto clusterBreak = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
        // Marks that extend the character before them belong to it.
        if (clusterBreak == U_GCB_EXTEND || clusterBreak == U_GCB_ZWJ || clusterBreak == U_GCB_SPACING_MARK)
            continue;
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        const bool letter = u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
        if (!letter && c != '-' && c != '\'' && c != '.') return false;
        // A word that opens with a hyphen, an apostrophe or a letter without case is refused here.
        if (wordStart && !u_hasBinaryProperty(c, UCHAR_UPPERCASE)) return false;
        wordStart = false;
    }
    return true;
}

}  // namespace marrowdeck
