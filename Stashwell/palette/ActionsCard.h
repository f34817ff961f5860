#pragma once
// The actions panel: the selected row's actions as its kind lists them
// (the palette model lists them with palette/RowActions.h), those that hold
// every word of the panel's filter text, and running the highlighted one.
// It owns the panel's filter and highlight. The palette model owns it; it
// opens and closes its card on the palette's overlay. Main thread only.
#include <QList>

#include <functional>

#include "palette/CardFilter.h"
#include "palette/PaletteAction.h"

namespace stashwell {

class PaletteHost;

class ActionsCard {
public:
    // Lists the selected row's actions, or the application's with no row selected.
    using RowActionList = std::function<QList<PaletteAction>()>;

    ActionsCard(RowActionList rowActions, PaletteHost& palette)
        : rowActions_(std::move(rowActions)),
          palette_(palette),
          filter_([this] { return highlightedForQuery(); }) {}

    // The panel's filter text and highlighted entry.
    CardFilter& filter() { return filter_; }
    const CardFilter& filter() const { return filter_; }

    // The selected row's actions, or the application's with no row selected.
    QList<PaletteAction> available() const { return rowActions_(); }
    // The available actions whose title, keywords or section hold every
    // word of the filter.
    QList<PaletteAction> filtered();
    // The entry a filter text highlights: the first that the text finds by
    // its own words (title or keywords), not only by its section's title
    // ("json" keeps the JSON item's Paste by its section, and finds Format
    // JSON by its own title); the first entry when none does.
    int highlightedForQuery();
    // Opens the panel with an empty filter.
    void open();
    // The panel goes, then the highlighted action runs; the search field
    // takes the focus unless the action opened another card.
    void runSelected();

private:
    RowActionList rowActions_;
    PaletteHost& palette_;
    CardFilter filter_;
};

}  // namespace stashwell
