#include "palette/ActionsCard.h"

#include <algorithm>

#include "palette/PaletteHost.h"
#include "palette/PaletteText.h"

namespace stashwell {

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
