#pragma once
// Remembers the key events we synthesise so the global key watcher can tell
// them from the user's own presses: the display gives synthetic events no
// mark of their own. Thread-safe, since the watcher runs on its own thread.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace stashwell {

class OwnKeyEvents {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // How long a noted event waits to be seen before it is forgotten.
    static constexpr std::chrono::milliseconds lifetime{2000};

    explicit OwnKeyEvents(Clock clock = std::chrono::steady_clock::now);

    // Called just before the event is sent.
    void note(std::uint32_t keyCode, bool press);
    // True (and forgets the note) when this event is one we sent.
    bool consume(std::uint32_t keyCode, bool press);

private:
    struct Entry {
        std::uint32_t keyCode;
        bool press;
        std::chrono::steady_clock::time_point at;
    };
    void dropExpired(std::chrono::steady_clock::time_point now);

    Clock clock_;
    std::mutex mutex_;
    std::deque<Entry> entries_;
};

}  // namespace stashwell
