#include "palette/ActionsCard.h"

#include <algorithm>

#include "palette/PaletteHost.h"
#include "palette/PaletteText.h"

namespace stashwell {

namespace {

// The filter's words, lower-cased; none for an empty filter.
QStringList filterWords(const QString& query) {
    return paletteText::trimmedSpacesAndTabs(query).toLower().split(u' ', Qt::SkipEmptyParts);
}

bool holdsEvery(const QString& text, const QStringList& words) {
    return std::all_of(words.cbegin(), words.cend(),
                       [&](const QString& word) { return text.contains(word); });
}

QString ownWords(const PaletteAction& action) { return (action.title + u' ' + action.keywords).toLower(); }

}  // namespace

QList<PaletteAction> ActionsCard::filtered() {
    QList<PaletteAction> actions = available();
    const QStringList words = filterWords(filter_.query());
    if (words.isEmpty()) return actions;
    QList<PaletteAction> kept;
    for (PaletteAction& action : actions) {
        if (holdsEvery(ownWords(action) + u' ' + action.section.toLower(), words))
            kept.append(std::move(action));
    }
    return kept;
}

int ActionsCard::highlightedForQuery() {
    const QStringList words = filterWords(filter_.query());
    if (words.isEmpty()) return 0;
    const QList<PaletteAction> kept = filtered();
    for (int i = 0; i < kept.size(); ++i) {
        const QString own = ownWords(kept[i]);
        if (std::any_of(words.cbegin(), words.cend(),
                        [&](const QString& word) { return own.contains(word); }))
            return i;
    }
    return 0;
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
