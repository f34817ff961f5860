#include "palette/CardFilter.h"

namespace stashwell {

void CardFilter::setQuery(const QString& query) {
    if (query != query_) {
        query_ = query;
        emit queryChanged();
    }
    setIndex(0);
}

void CardFilter::setIndex(int index) {
    if (index == index_) return;
    index_ = index;
    emit indexChanged();
}

}  // namespace stashwell
