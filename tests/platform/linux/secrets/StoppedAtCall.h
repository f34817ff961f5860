#pragma once
// While it lives, the keyring daemon is stopped (SIGSTOP) just as this
// process sends it the named Secret Service call ("CreateItem", "Delete"):
// the call waits in the daemon's queue, as with a keyring that hangs at
// that very call, and libsecret gives up on it after its 25 s time-out. The
// daemon goes on (SIGCONT) when this goes, or when told to, and then
// carries out the call. libsecret's calls are caught on their way to GIO
// (this executable exports the two GIO functions it sends them with).
#include <QtGlobal>

namespace testkeyring {

class StoppedAtCall {
public:
    explicit StoppedAtCall(const char* method);
    ~StoppedAtCall();
    StoppedAtCall(const StoppedAtCall&) = delete;
    StoppedAtCall& operator=(const StoppedAtCall&) = delete;

    // The call was sent, with the daemon stopped.
    bool stopped() const;
    void resume();
};

}  // namespace testkeyring
