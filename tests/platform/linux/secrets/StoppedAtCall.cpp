#include "StoppedAtCall.h"

#include <dlfcn.h>
#include <signal.h>

#include <cstring>
#include <mutex>
#include <optional>

#include "TestKeyring.h"

namespace {

// GIO's types, as far as the calls below pass them on.
using ReadyCallback = void (*)(void* source, void* result, void* data);

struct Watch {
    std::mutex mutex;
    const char* method = nullptr;  // armed while set
    std::optional<qint64> daemon;
    bool stopped = false;
};

Watch& watch() {
    static Watch instance;
    return instance;
}

// Stops the daemon when the call is the one watched for, once.
void stopIfWatched(const char* method) {
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    if (!w.method || !method || std::strcmp(w.method, method) != 0 || !w.daemon) return;
    w.method = nullptr;
    w.stopped = ::kill(pid_t(*w.daemon), SIGSTOP) == 0;
}

template <typename Function>
Function gioFunction(const char* name) {
    void* gio = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return reinterpret_cast<Function>(dlsym(gio ? gio : RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void g_dbus_connection_call(void* connection, const char* busName, const char* objectPath,
                            const char* interfaceName, const char* method, void* parameters,
                            const void* replyType, int flags, int timeoutMs, void* cancellable,
                            ReadyCallback callback, void* data) {
    using Call = void (*)(void*, const char*, const char*, const char*, const char*, void*, const void*, int,
                          int, void*, ReadyCallback, void*);
    static const Call real = gioFunction<Call>("g_dbus_connection_call");
    stopIfWatched(method);
    real(connection, busName, objectPath, interfaceName, method, parameters, replyType, flags, timeoutMs,
         cancellable, callback, data);
}

void g_dbus_proxy_call(void* proxy, const char* method, void* parameters, int flags, int timeoutMs,
                       void* cancellable, ReadyCallback callback, void* data) {
    using Call = void (*)(void*, const char*, void*, int, int, void*, ReadyCallback, void*);
    static const Call real = gioFunction<Call>("g_dbus_proxy_call");
    stopIfWatched(method);
    real(proxy, method, parameters, flags, timeoutMs, cancellable, callback, data);
}

}  // extern "C"

namespace testkeyring {

StoppedAtCall::StoppedAtCall(const char* method) {
    const std::optional<qint64> daemon = daemonProcess();
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    w.method = method;
    w.daemon = daemon;
    w.stopped = false;
}

StoppedAtCall::~StoppedAtCall() {
    resume();
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    w.method = nullptr;
}

bool StoppedAtCall::stopped() const {
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    return w.stopped;
}

void StoppedAtCall::resume() {
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    if (w.stopped && w.daemon) ::kill(pid_t(*w.daemon), SIGCONT);
    w.stopped = false;
}

}  // namespace testkeyring
