#pragma once
// The outcome of recording an item, with the item as it is now stored.
#include "MarrowdeckCore/History/ClipboardItem.h"

namespace marrowdeck {

struct RecordResult {
    enum class Kind {
        inserted,  // no row had the content hash; the item was added as given
        bumped,    // the row with the same content hash was refreshed
    };

    Kind kind = Kind::inserted;
    ClipboardItem item;

    static RecordResult inserted(ClipboardItem item) { return {Kind::inserted, std::move(item)}; }
    static RecordResult bumped(ClipboardItem item) { return {Kind::bumped, std::move(item)}; }

    bool operator==(const RecordResult&) const = default;
};

}  // namespace marrowdeck
