#include "palette/PaletteRow.h"

namespace stashwell {

namespace {

QString idOf(const marrowdeck::ClipboardItem& item) { return PaletteRow::itemID(item.id); }
QString idOf(const marrowdeck::FolderSummary& summary) { return PaletteRow::folderID(summary.folder.id); }
QString idOf(const marrowdeck::SavedItem& saved) { return PaletteRow::savedID(saved.id); }

}  // namespace

PaletteRow::PaletteRow(Payload payload) {
    QString identity = std::visit([](const auto& record) { return idOf(record); }, payload);
    shared_ = std::make_shared<const Shared>(Shared{std::move(payload), std::move(identity)});
}

}  // namespace stashwell
