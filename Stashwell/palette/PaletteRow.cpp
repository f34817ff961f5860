#include "palette/PaletteRow.h"

namespace stashwell {

QString PaletteRow::id() const {
    if (const auto* record = item()) return itemID(record->id);
    if (const auto* summary = folder()) return folderID(summary->folder.id);
    return savedID(saved()->id);
}

}  // namespace stashwell
