#pragma once
// The "a modal dialog of ours is running" flag. The palette panel must not
// hide itself when it loses focus to one of our own alerts or file dialogs,
// and it takes focus back when the dialog ends, which it learns from
// modalDidEnd() (the in-process "StashwellModalDidEnd" notification). One
// lives in the Platform; the dialogs raise it and the panel reads it.
#include <QObject>

namespace stashwell {

class ModalState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // True while at least one modal run is in progress.
    bool isActive() const { return depth_ > 0; }

    // Marks one modal run for its lifetime. Nested runs keep the flag set
    // until the outermost ends; modalDidEnd() fires after every run.
    class Run {
    public:
        explicit Run(ModalState& state);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        ModalState& state_;
    };

signals:
    void modalDidEnd();

private:
    int depth_ = 0;
};

}  // namespace stashwell
