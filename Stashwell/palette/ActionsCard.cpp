#include "palette/ActionsCard.h"

#include <algorithm>

#include "palette/PaletteModel.h"
#include "palette/PaletteText.h"
#include "palette/RowActions.h"

namespace stashwell {

QList<PaletteAction> ActionsCard::available() {
    const std::optional<int> index = palette_.search().selectedIndex();
    if (!index) return rowactions::forApplication(palette_);
    const PaletteRow& row = palette_.search().rows()[*index];
    if (const auto* summary = row.folder()) return rowactions::forFolder(palette_, *summary);
    if (const auto* saved = row.saved()) return rowactions::forSavedItem(palette_, *saved);
    return rowactions::forItem(palette_, images_, *row.item());
}

QList<PaletteAction> ActionsCard::filtered() {
    QList<PaletteAction> actions = available();
    const QString needle = paletteText::trimmedSpacesAndTabs(filter_.query()).toLower();
    if (needle.isEmpty()) return actions;
    const QStringList words = needle.split(u' ', Qt::SkipEmptyParts);
    QList<PaletteAction> kept;
    for (PaletteAction& action : actions) {
        const QString text = (action.title + u' ' + action.keywords + u' ' + action.section).toLower();
        if (std::all_of(words.cbegin(), words.cend(),
                        [&](const QString& word) { return text.contains(word); }))
            kept.append(std::move(action));
    }
    return kept;
}

void ActionsCard::open() {
    filter_.setQuery(QString());
    filter_.setIndex(0);
    palette_.setOverlay(PaletteOverlay::actions);
}

void ActionsCard::runSelected() {
    const QList<PaletteAction> actions = filtered();
    if (filter_.index() < 0 || filter_.index() >= actions.size()) return;
    palette_.setOverlay(std::nullopt);
    if (const auto& perform = actions[filter_.index()].perform) perform();
    // An action that opened another overlay keeps the focus there.
    if (!palette_.overlay()) palette_.bumpSearchFocus();
}

}  // namespace stashwell
