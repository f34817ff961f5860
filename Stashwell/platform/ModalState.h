#pragma once
// The process-wide "a modal dialog of ours is running" flag. The palette
// panel must not hide itself when it loses focus to one of our own alerts or
// file dialogs, and it takes focus back when the dialog ends, which it learns
// from modalDidEnd() (the in-process "StashwellModalDidEnd" notification).
#include <QObject>

namespace stashwell {

class ModalState : public QObject {
    Q_OBJECT

public:
    static ModalState& instance();

    // True while at least one modal run is in progress.
    bool isActive() const { return depth_ > 0; }

    // Marks one modal run for its lifetime. Nested runs keep the flag set
    // until the outermost ends; modalDidEnd() fires after every run.
    class Run {
    public:
        Run();
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
    };

signals:
    void modalDidEnd();

private:
    ModalState() = default;
    int depth_ = 0;
};

}  // namespace stashwell
