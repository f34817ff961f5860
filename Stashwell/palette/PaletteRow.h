#pragma once
// One row of the palette's list: a history item, a folder with its item
// count, or a saved item. Its identity is "i-", "f-" or "s-" followed by the
// record's id, so rows of different kinds never share one; two rows are
// equal only when they hold equal records.
#include <QString>

#include <memory>
#include <string_view>
#include <variant>

#include "MarrowdeckCore/Common/HashCombine.h"
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/Folder.h"
#include "MarrowdeckCore/History/SavedItem.h"

namespace stashwell {

class PaletteRow {
public:
    PaletteRow(marrowdeck::ClipboardItem item) : PaletteRow(Payload(std::move(item))) {}
    PaletteRow(marrowdeck::FolderSummary folder) : PaletteRow(Payload(std::move(folder))) {}
    PaletteRow(marrowdeck::SavedItem saved) : PaletteRow(Payload(std::move(saved))) {}
    // Copied, never emptied by a move: a row always holds its record.
    PaletteRow(const PaletteRow&) = default;
    PaletteRow& operator=(const PaletteRow&) = default;

    static QString itemID(std::string_view id) { return QStringLiteral("i-") + QString::fromUtf8(id); }
    static QString folderID(std::string_view id) { return QStringLiteral("f-") + QString::fromUtf8(id); }
    static QString savedID(std::string_view id) { return QStringLiteral("s-") + QString::fromUtf8(id); }

    const QString& id() const { return shared_->id; }

    const marrowdeck::ClipboardItem* item() const {
        return std::get_if<marrowdeck::ClipboardItem>(&shared_->payload);
    }
    const marrowdeck::FolderSummary* folder() const {
        return std::get_if<marrowdeck::FolderSummary>(&shared_->payload);
    }
    const marrowdeck::SavedItem* saved() const {
        return std::get_if<marrowdeck::SavedItem>(&shared_->payload);
    }
    // 0 for an item, 1 for a folder, 2 for a saved item.
    std::size_t kindIndex() const { return shared_->payload.index(); }

    bool operator==(const PaletteRow& other) const {
        return shared_ == other.shared_ || shared_->payload == other.shared_->payload;
    }

private:
    using Payload = std::variant<marrowdeck::ClipboardItem, marrowdeck::FolderSummary, marrowdeck::SavedItem>;
    // The record never changes once read: copies of a row (the session's
    // rows, the list's rows, a row kept from one key to the next) share it
    // and its identity instead of copying every text.
    struct Shared {
        Payload payload;
        QString id;
    };
    explicit PaletteRow(Payload payload);

    std::shared_ptr<const Shared> shared_;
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
