#pragma once
// Each scope of the palette, one file each: what it says and where its rows
// come from. PaletteScopeDescription.cpp lists them in a table.
#include <QString>

#include <utility>

#include "palette/PaletteScopeDescription.h"
#include "platform/AccessibilityTrust.h"

namespace stashwell::scopes {

PaletteScopeDescription all();
PaletteScopeDescription screenshots();
PaletteScopeDescription text();
PaletteScopeDescription reminders();
PaletteScopeDescription saved();
PaletteScopeDescription images();
PaletteScopeDescription folders();
PaletteScopeDescription calendar();

// The search field's accessible name where it searches.
inline QString searchFieldName() { return QStringLiteral("Search"); }

// The start of a scope that searches the history in `searched`: the
// magnifying glass beside the field and the history's prompt.
inline PaletteScopeDescription searchingHistory(QString rawValue, QString title,
                                                marrowdeck::SearchScope searched) {
    PaletteScopeDescription d;
    d.rawValue = std::move(rawValue);
    d.title = std::move(title);
    d.symbol = QStringLiteral("magnifyingglass");
    d.prompt = QStringLiteral("Search history… try @chrome or yesterday");
    d.fieldName = searchFieldName();
    d.historyScope = searched;
    return d;
}

// The empty state of the scopes that show the whole history.
inline ScopeEmptyState startingOut() {
    return {QStringLiteral("Copy something to get started"),
            QStringLiteral("Text, links and images you copy appear here. Open Stashwell anytime by "
                           "double-tapping Ctrl or holding Ctrl+V."),
            QStringLiteral("doc.on.clipboard"),
            QStringLiteral("Text, links and images you copy appear here. ") +
                AccessibilityTrust::lackingText() +
                QStringLiteral(", so open Stashwell from its tray menu or by starting it again.")};
}

}  // namespace stashwell::scopes
