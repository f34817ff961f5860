#include "palette/TransformCard.h"

namespace stashwell {

void TransformCard::setState(const std::optional<TransformState>& state) {
    if (state == state_) return;
    state_ = state;
    emit stateChanged();
}

}  // namespace stashwell
