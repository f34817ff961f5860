#pragma once
// An exclusive lock on a file, held from construction until destruction (or
// until the process ends, however it ends: the kernel drops it then). The
// running instance holds one in its data folder, so that a second start can
// tell, without asking anyone, that the history there is in use.
#include <QString>

namespace stashwell {

class FileLock {
public:
    enum class State {
        held,           // ours now
        heldElsewhere,  // another open of the file holds it: another process, normally
        failed,         // the file could not be opened or locked; reason() says why
    };

    // Tries once, without waiting; creates the file (readable by the owner only) when missing.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    const QString& reason() const { return reason_; }

private:
    int fd_ = -1;
    State state_ = State::failed;
    QString reason_;
};

}  // namespace stashwell
