/*
 * Derives what a result row says and which marks it carries from the palette row inside it. The
 * texts test for a folder first, then a saved item, and treat what remains as a history item, so a
 * row must hold one of the three. Section headers come from comparing a row's group with that of
 * the row before it.
 */
#include "views/list/ResultRow.h"

#include <string_view>

#include "palette/ItemInfo.h"
#include "palette/PaletteShortcuts.h"
#include "palette/SearchSession.h"
#include "views/list/RelativeTimeText.h"

namespace stashwell {

namespace {

QString fromStd(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The parts appear in a fixed order: application if known, time, then a size. Text takes
// precedence over image dimensions; a single line gets no count, and an image of 800 by 600 ends
// in 800×600.
QString itemSubtitle(const marrowdeck::ClipboardItem& item, SearchSession& search, const QDateTime& now) {
    QStringList parts;
    if (item.sourceAppName) parts << fromStd(*item.sourceAppName);
    parts << relativeTimeText(item.lastUsedAt, now);
    if (item.text) {
        const std::int64_t lines = search.itemInfo(item).lines;
        if (lines >= 2) parts << QString::number(lines) + QStringLiteral(" lines");
    } else if (item.imageWidth && item.imageHeight) {
        parts << QString::number(*item.imageWidth) + QChar(0x00D7) + QString::number(*item.imageHeight);
    }
    return parts.join(QStringLiteral(" · "));
}

// The group a row belongs to in the saved scope, by name.
std::optional<QString> groupOf(const PaletteRow& row) {
    // An unpinned history item has no group, so it gets no header and also ends the run before it.
    if (const auto* item = row.item()) {
        if (item->isPinned) return QStringLiteral("pinned");
        return std::nullopt;
    }
    // The kind's raw value must differ from "pinned", because sectionAt() tells the two sorts of
    // group apart by that string.
    if (const auto* saved = row.saved()) return fromStd(marrowdeck::rawValue(saved->kind));
    return std::nullopt;
}

}  // namespace

QString ResultRow::title() const {
    if (const auto* folder = row.folder()) return fromStd(folder->folder.name);
    if (const auto* saved = row.saved()) return fromStd(saved->displayTitle());
    return displayTitle(*row.item());
}

QString ResultRow::subtitle(SearchSession& search, const QDateTime& now) const {
    if (const auto* folder = row.folder()) {
        if (folder->itemCount == 1) return QStringLiteral("1 item");
        return QString::number(folder->itemCount) + QStringLiteral(" items");
    }
    if (const auto* saved = row.saved()) return fromStd(saved->subtitle());
    return itemSubtitle(*row.item(), search, now);
}

// A folder named Work with three items reads "Folder Work, 3 items". A saved item leaves its
// subtitle out.
QString ResultRow::accessibleLabel(SearchSession& search, const QDateTime& now) const {
    if (row.folder())
        return QStringLiteral("Folder ") + title() + QStringLiteral(", ") + subtitle(search, now);
    if (const auto* saved = row.saved())
        return QStringLiteral("Saved ") + fromStd(marrowdeck::label(saved->kind)) + QStringLiteral(": ") +
               title();
    const auto& item = *row.item();
    QString label = search.itemInfo(item).label + QStringLiteral(": ") + title() + QStringLiteral(". ") +
                    subtitle(search, now);
    if (item.isPinned) label += QStringLiteral(", pinned");
    return label;
}

bool ResultRow::showsPin() const {
    const auto* item = row.item();
    return item && item->isPinned;
}

bool ResultRow::showsFolderMark() const { return row.item() && !inFoldersScope && folderName; }

bool ResultRow::showsQuickPasteHint(bool hovering) const {
    // The index counts from zero, so the ninth row, index 8, is the last to qualify.
    return !row.folder() && index < quickPasteRows && (isSelected || hovering);
}

QStringList ResultRow::quickPasteKeys() const { return quickPasteCaps(index + 1); }

std::optional<RowSection> ResultRow::sectionAt(const QList<PaletteRow>& rows, int index, bool savedScope) {
    if (!savedScope || index < 0 || index >= rows.size()) return std::nullopt;
    const auto group = groupOf(rows[index]);
    if (!group) return std::nullopt;
    // Rows that are pinned, pinned, ungrouped and pinned get headers at positions 0 and 3.
    if (index > 0 && groupOf(rows[index - 1]) == group) return std::nullopt;
    if (*group == u"pinned") return RowSection{QStringLiteral("Pinned"), QStringLiteral("pin.fill")};
    // A group other than "pinned" came from a saved item, so saved() is not null here.
    const auto kind = rows[index].saved()->kind;
    return RowSection{fromStd(marrowdeck::sectionTitle(kind)), fromStd(marrowdeck::symbolName(kind))};
}

}  // namespace stashwell
