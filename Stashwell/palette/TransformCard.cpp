#include "palette/TransformCard.h"

#include "foundation/Publish.h"

namespace stashwell {

void TransformCard::setState(const std::optional<TransformState>& state) {
    publish(*this, state_, state, &TransformCard::stateChanged);
}

}  // namespace stashwell
