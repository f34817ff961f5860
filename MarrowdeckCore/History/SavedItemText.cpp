// What a saved item shows, and the guess of a kind from a copied text.
#include "MarrowdeckCore/History/SavedItem.h"
#include "MarrowdeckCore/History/SavedKindMatcher.h"
#include "MarrowdeckCore/History/TextAnalysis.h"

namespace marrowdeck {

namespace {

// Eight bullets stand for a credential's secret, whatever its length.
constexpr std::string_view secretMask =
    "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"
    "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";
constexpr std::string_view middleDot = " \xC2\xB7 ";

std::string firstLineOf(const std::optional<std::string>& value) {
    return TextAnalysis::firstLine(value.value_or(std::string()), TextAnalysis::previewLength);
}

}  // namespace

SavedKind detectSavedKind(std::string_view text) {
    const auto trimmed = TextAnalysis::trimmed(text);
    if (savedkindmatcher::isEmailAddress(trimmed)) return SavedKind::email;
    if (TextAnalysis::isURL(trimmed) || savedkindmatcher::isBareDomain(trimmed)) return SavedKind::link;
    return SavedKind::snippet;
}

std::string SavedItem::displayTitle() const {
    if (!title.empty()) return title;
    if (kind == SavedKind::credential) return username.value_or("Credential");
    return firstLineOf(value);
}

std::string SavedItem::subtitle() const {
    if (kind == SavedKind::credential) {
        if (username) return *username + std::string(middleDot) + std::string(secretMask);
        return std::string(secretMask);
    }
    if (!title.empty()) return firstLineOf(value);
    return std::string(label(kind));
}

}  // namespace marrowdeck
