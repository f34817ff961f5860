/*
 * Counts modal runs, lowering the count before listeners hear of an end.
 */
#include "platform/ModalState.h"

namespace stashwell {

ModalState::Run::Run(ModalState& state) : state_(state) { ++state_.depth_; }

ModalState::Run::~Run() {
    --state_.depth_;
    emit state_.modalDidEnd();
}

}  // namespace stashwell
