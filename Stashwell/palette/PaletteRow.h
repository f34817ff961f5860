#pragma once
// One row of the palette's list: a history item, a folder with its item
// count, or a saved item. Its identity is "i-", "f-" or "s-" followed by the
// record's id, so rows of different kinds never share one; two rows are
// equal only when they hold equal records.
#include <QString>

#include <string_view>
#include <variant>

#include "MarrowdeckCore/Common/HashCombine.h"
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/Folder.h"
#include "MarrowdeckCore/History/SavedItem.h"

namespace stashwell {

class PaletteRow {
public:
    PaletteRow(marrowdeck::ClipboardItem item) : payload_(std::move(item)) {}
    PaletteRow(marrowdeck::FolderSummary folder) : payload_(std::move(folder)) {}
    PaletteRow(marrowdeck::SavedItem saved) : payload_(std::move(saved)) {}

    static QString itemID(std::string_view id) { return QStringLiteral("i-") + QString::fromUtf8(id); }
    static QString folderID(std::string_view id) { return QStringLiteral("f-") + QString::fromUtf8(id); }
    static QString savedID(std::string_view id) { return QStringLiteral("s-") + QString::fromUtf8(id); }

    QString id() const;

    const marrowdeck::ClipboardItem* item() const {
        return std::get_if<marrowdeck::ClipboardItem>(&payload_);
    }
    const marrowdeck::FolderSummary* folder() const {
        return std::get_if<marrowdeck::FolderSummary>(&payload_);
    }
    const marrowdeck::SavedItem* saved() const { return std::get_if<marrowdeck::SavedItem>(&payload_); }
    // 0 for an item, 1 for a folder, 2 for a saved item.
    std::size_t kindIndex() const { return payload_.index(); }

    bool operator==(const PaletteRow&) const = default;

private:
    std::variant<marrowdeck::ClipboardItem, marrowdeck::FolderSummary, marrowdeck::SavedItem> payload_;
};

}  // namespace stashwell

template <>
struct std::hash<stashwell::PaletteRow> {
    std::size_t operator()(const stashwell::PaletteRow& row) const noexcept {
        if (const auto* item = row.item()) return marrowdeck::hashFields(row.kindIndex(), *item);
        if (const auto* folder = row.folder()) return marrowdeck::hashFields(row.kindIndex(), *folder);
        return marrowdeck::hashFields(row.kindIndex(), *row.saved());
    }
};
