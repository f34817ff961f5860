#pragma once
// Things the user keeps apart from the history (addresses, links, credentials,
// snippets): one row of table "saved_item". A credential's secret is never in
// the record; the credential store keeps it under the item's id.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "MarrowdeckCore/Common/HashCombine.h"
#include "MarrowdeckCore/Database/DatabaseDate.h"

namespace marrowdeck {

enum class SavedKind { email, link, credential, snippet };

// In the order of the saved sections.
inline constexpr std::array<SavedKind, 4> allSavedKinds{SavedKind::email, SavedKind::link,
                                                        SavedKind::credential, SavedKind::snippet};

std::string_view rawValue(SavedKind kind);
std::optional<SavedKind> savedKindFromRawValue(std::string_view raw);
// "Email", "Link", "Credential", "Snippet".
std::string_view label(SavedKind kind);
// "Emails", "Links", "Credentials", "Snippets".
std::string_view sectionTitle(SavedKind kind);
// The name of the symbol image that stands for the kind.
std::string_view symbolName(SavedKind kind);
// The kind a text most likely is: email, link or snippet, never credential.
SavedKind detectSavedKind(std::string_view text);

struct SavedItem {
    static constexpr std::string_view databaseTableName = "saved_item";

    std::string id;
    SavedKind kind = SavedKind::snippet;
    std::string title;
    std::optional<std::string> value;
    std::optional<std::string> username;
    Date createdAt;
    std::optional<Date> lastUsedAt;
    std::int64_t useCount = 0;

    SavedItem() = default;
    // Trims the title and the user name (an empty user name becomes absent)
    // and drops the value of a credential.
    SavedItem(std::string id, SavedKind kind, std::string title, std::optional<std::string> value,
              std::optional<std::string> username, Date createdAt, std::optional<Date> lastUsedAt,
              std::int64_t useCount);

    // The first line shown for the item.
    std::string displayTitle() const;
    // The second line shown for the item.
    std::string subtitle() const;

    bool operator==(const SavedItem&) const = default;
};

}  // namespace marrowdeck

template <>
struct std::hash<marrowdeck::SavedItem> {
    std::size_t operator()(const marrowdeck::SavedItem& i) const noexcept {
        return marrowdeck::hashFields(i.id, i.kind, i.title, i.value, i.username, i.createdAt, i.lastUsedAt,
                                      i.useCount);
    }
};
