#pragma once
// Everything the palette says and does differently per scope, as one row per
// scope: its chip, the symbol and colour beside the search field, the search
// prompt, the empty state, where its rows come from and what takes the
// list's place. Each scope is written in a file of its own (palette/scopes);
// a new scope is a new case of PaletteScope, its file and a row in the table
// of describe(). The compiler points at every switch that must learn it.
#include <QString>

#include <optional>

#include "MarrowdeckCore/History/SearchScope.h"
#include "palette/PaletteScope.h"

namespace stashwell {

// The colour of a scope's symbol; the views pick the shade from the theme.
enum class ScopeTint { neutral, red, yellow, orange };

// Where a scope's rows come from.
enum class ScopeRows {
    // The history's search (with filter pills), in `historyScope`.
    history,
    // The saved items, then the pinned history items.
    savedAndPinned,
    // The folder list; an open folder's items through the search.
    folders,
    // No rows: the scope draws a surface of its own.
    none,
};

// What takes the place of the result list and the detail pane.
enum class ScopeSurface { list, reminders, calendar };

// What the list shows when a scope has no rows and no query. A palette
// shortcut in the hint is named between braces ("press {save}"); the views
// show its key from the shortcut table (palette/PaletteShortcuts.h).
struct ScopeEmptyState {
    QString title;
    QString hint;
    QString symbol;
    // The hint in place of `hint` on a display where the keys that open
    // Stashwell can't be heard; none when `hint` promises no such key.
    std::optional<QString> hintWithoutKeys = std::nullopt;
};

struct PaletteScopeDescription {
    // The scope's identity where it is stored or named: its case name.
    QString rawValue;
    // The chip's title.
    QString title;
    // Whether the scope has a segment among the chips (the calendar has a
    // tab of its own).
    bool hasChip = true;
    // The symbol beside the search field and its colour.
    QString symbol;
    ScopeTint tint = ScopeTint::neutral;
    // The search field's prompt and accessible name.
    QString prompt;
    QString fieldName;
    ScopeEmptyState empty;
    // The hint in place of empty.hint while screenshots are not imported.
    std::optional<QString> emptyHintWithoutImport;
    // The empty state offers to import screenshots / to add a saved item.
    bool offersImport = false;
    bool offersNewSaved = false;
    ScopeRows rows = ScopeRows::history;
    // The history searched, for ScopeRows::history.
    marrowdeck::SearchScope historyScope;
    // Whether a typed time ("3pm EST") turns into the time converter.
    bool convertsTime = false;
    ScopeSurface surface = ScopeSurface::list;
};

const PaletteScopeDescription& describe(PaletteScope scope);

}  // namespace stashwell
