#pragma once
// One row of the result list as the list compares it: the palette row and
// what the list tells it (its position, whether it is selected, the folder
// an item is filed in, whether the folders scope is shown, the section
// header above it). A row is drawn again only when one of these changes.
// The texts, marks and accessibility label of the row follow from them.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "palette/PaletteRow.h"

namespace stashwell {

class SearchSession;

// The title and symbol of the header above a group of the saved scope.
struct RowSection {
    QString title;
    QString symbol;
    bool operator==(const RowSection&) const = default;
};

struct ResultRow {
    // The first nine rows paste with Control and their number.
    static constexpr int quickPasteRows = 9;

    PaletteRow row;
    int index = 0;
    bool isSelected = false;
    std::optional<QString> folderName;
    bool inFoldersScope = false;
    std::optional<RowSection> section;
    bool isLast = false;

    bool operator==(const ResultRow&) const = default;

    QString title() const;
    // Folder: its item count; saved item: its subtitle; history item: the
    // application, the copy time and the line count or image size.
    // Times are told relative to `now`.
    QString subtitle(SearchSession& search, const QDateTime& now) const;
    QString accessibleLabel(SearchSession& search, const QDateTime& now) const;

    // The orange pin of a pinned history item.
    bool showsPin() const;
    // The folder an item is filed in, outside the folders scope.
    bool showsFolderMark() const;
    bool showsChevron() const { return row.folder() != nullptr; }
    // The quick-paste key hint: on the selected or hovered row among the
    // first nine, never on a folder.
    bool showsQuickPasteHint(bool hovering) const;
    QStringList quickPasteKeys() const;

    // The header above rows[index] in the scope: only in the saved scope,
    // above the first row of each run of pinned items or saved items of one kind.
    static std::optional<RowSection> sectionAt(const QList<PaletteRow>& rows, int index, bool savedScope);
};

}  // namespace stashwell
