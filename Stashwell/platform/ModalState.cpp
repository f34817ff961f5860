#include "platform/ModalState.h"

namespace stashwell {

ModalState& ModalState::instance() {
    static ModalState* state = new ModalState;  // lives as long as the process
    return *state;
}

ModalState::Run::Run() { ++instance().depth_; }

ModalState::Run::~Run() {
    ModalState& state = instance();
    --state.depth_;
    emit state.modalDidEnd();
}

}  // namespace stashwell
