#pragma once
// The search whose first rows the palette lists, kept to read the rows that
// follow them as the list scrolls: the query as parsed then (a relative date
// stays the day it meant) and the scope.
#include "MarrowdeckCore/History/SearchQuery.h"
#include "MarrowdeckCore/History/SearchScope.h"

namespace stashwell {

struct ListedSearch {
    marrowdeck::SearchQuery query;
    marrowdeck::SearchScope scope;
};

}  // namespace stashwell
