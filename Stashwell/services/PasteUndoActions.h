#pragma once
// What the Ctrl+Z gesture needs of paste undo: whether an undo is armed for
// the application in front, carrying it out, and dropping the plan when the
// user moves on (any other key or a mouse button). Main thread only; isArmed
// is asked while a key is held back, so it only compares values.
namespace stashwell {

class PasteUndoActions {
public:
    virtual ~PasteUndoActions() = default;
    virtual bool isArmed() = 0;
    virtual void performUndo() = 0;
    virtual void clearPlan() = 0;
};

}  // namespace stashwell
