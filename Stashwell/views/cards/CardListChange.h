#pragma once
// How the list of a card (actions, save targets) changed between two looks
// at the model: other rows or other sections change the rows' heights, so
// the view lays out again; the same rows with other contents or another
// selection are only repainted.
#include <QList>

namespace stashwell {

enum class CardListChange { none, contents, layout };

// `Entry` has an `id`, a `section` and equality.
template <typename Entry>
CardListChange cardListChange(const QList<Entry>& shown, int shownSelection, const QList<Entry>& next,
                              int nextSelection) {
    if (shown.size() != next.size()) return CardListChange::layout;
    for (qsizetype i = 0; i < next.size(); ++i)
        if (shown[i].id != next[i].id || shown[i].section != next[i].section) return CardListChange::layout;
    if (shown == next && shownSelection == nextSelection) return CardListChange::none;
    return CardListChange::contents;
}

}  // namespace stashwell
