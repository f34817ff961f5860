#pragma once
// How a history item is described in the palette: the symbol and tint of
// its kind, the kind's label, whether it reads as code, and its character,
// word and line counts.
#include <QString>

#include <cstdint>

#include "MarrowdeckCore/History/ClipboardItem.h"

namespace stashwell {

// The shared system colours the views draw the symbol in.
enum class ItemTint { teal, pink, blue, green, orange, purple, gray };

struct ItemInfo {
    // Texts longer than this are classified by their beginning only.
    static constexpr std::size_t sampleCharacters = 20'000;

    QString symbol;
    ItemTint tint = ItemTint::gray;
    QString label;
    bool isCode = false;
    // Characters (grapheme clusters), words and lines of the whole text; 0
    // for images, one word for a link.
    std::int64_t characters = 0;
    std::int64_t words = 0;
    std::int64_t lines = 0;

    static ItemInfo of(const marrowdeck::ClipboardItem& item);

    bool operator==(const ItemInfo&) const = default;
};

// The one-line title of an item: an image's file name, else "Screenshot" or
// "Image"; a text's file name when it has a non-empty one, else its preview,
// else "(whitespace)".
QString displayTitle(const marrowdeck::ClipboardItem& item);

}  // namespace stashwell
