/*
 * Maps each saved kind to its fixed strings through one table, and builds saved items in
 * normalized form. The lookups all go through names(), and savedKindFromRawValue runs the same
 * table backwards, so both directions agree.
 */
#include "MarrowdeckCore/History/SavedItem.h"

#include "MarrowdeckCore/Common/Unicode.h"

namespace marrowdeck {

namespace {

struct KindNames {
    std::string_view raw, label, sectionTitle, symbolName;
};

// Rows follow the enumerator order of SavedKind, because names() indexes by the enum's value:
// credential is 2 and reads the third row. Reordering either side alone would silently swap names.
constexpr std::array<KindNames, 4> kindNames{{
    {"email", "Email", "Emails", "envelope.fill"},
    {"link", "Link", "Links", "link"},
    {"credential", "Credential", "Credentials", "key.fill"},
    {"snippet", "Snippet", "Snippets", "text.quote"},
}};

const KindNames& names(SavedKind kind) { return kindNames[static_cast<std::size_t>(kind)]; }

}  // namespace

std::string_view rawValue(SavedKind kind) { return names(kind).raw; }
std::string_view label(SavedKind kind) { return names(kind).label; }
std::string_view sectionTitle(SavedKind kind) { return names(kind).sectionTitle; }
std::string_view symbolName(SavedKind kind) { return names(kind).symbolName; }

std::optional<SavedKind> savedKindFromRawValue(std::string_view raw) {
    // The comparison is exact, case included: "link" gives a kind, "Link" gives none.
    for (const auto kind : allSavedKinds) {
        if (rawValue(kind) == raw) return kind;
    }
    return std::nullopt;
}

SavedItem::SavedItem(std::string id, SavedKind kind, std::string title, std::optional<std::string> value,
                     std::optional<std::string> username, Date createdAt, std::optional<Date> lastUsedAt,
                     std::int64_t useCount)
    : id(std::move(id)),
      kind(kind),
      title(unicode::trimWhitespace(title)),
      value(kind == SavedKind::credential ? std::nullopt : std::move(value)),
      createdAt(createdAt),
      lastUsedAt(lastUsedAt),
      useCount(useCount) {
    if (username) {
        const auto trimmed = unicode::trimWhitespace(*username);
        // The parameter hides the member of the same name, so without this-> the trimmed name
        // would be lost. A name of only spaces leaves the member absent.
        if (!trimmed.empty()) this->username = std::string(trimmed);
    }
}

}  // namespace marrowdeck
