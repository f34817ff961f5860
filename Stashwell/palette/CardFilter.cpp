#include "palette/CardFilter.h"

#include "foundation/Publish.h"

namespace stashwell {

void CardFilter::setQuery(const QString& query) {
    publish(*this, query_, query, &CardFilter::queryChanged);
    setIndex(highlightFor_ ? highlightFor_() : 0);
}

void CardFilter::setIndex(int index) { publish(*this, index_, index, &CardFilter::indexChanged); }

}  // namespace stashwell
