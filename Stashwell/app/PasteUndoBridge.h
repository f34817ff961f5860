#pragma once
// The Ctrl+Z gesture's view of paste undo. Paste undo cannot restore a field
// yet, so no undo counts as armed and Ctrl+Z always reaches the application
// in front; the plan is still dropped whenever the user moves on. Main
// thread only.
#include "services/PasteUndo.h"
#include "services/PasteUndoActions.h"

namespace stashwell {

class PasteUndoBridge final : public PasteUndoActions {
public:
    explicit PasteUndoBridge(PasteUndo& undo) : undo_(undo) {}

    bool isArmed() override { return false; }
    void performUndo() override { undo_.plan.reset(); }
    void clearPlan() override { undo_.plan.reset(); }

private:
    PasteUndo& undo_;
};

}  // namespace stashwell
