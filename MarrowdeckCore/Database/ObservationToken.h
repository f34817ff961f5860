#pragma once
// Change observation by table on the writing connection. An observation lives
// as long as its token: cancelling the token, or destroying it, ends it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace marrowdeck {

// The observations registered on one database, matched against the tables
// that each committed transaction changed.
class ChangeObservers {
public:
    std::uint64_t add(std::set<std::string> tables, std::function<void()> onChange);
    void remove(std::uint64_t id);
    // Calls, in registration order, the handler of every observation that
    // watches one of the changed tables. Handlers must return quickly and
    // must not touch the database; they run while the writer is held, so
    // that their calls follow commit order.
    void notify(const std::set<std::string>& changedTables);

private:
    struct Observation {
        std::set<std::string> tables;
        std::function<void()> onChange;
    };
    std::mutex mutex_;
    std::uint64_t nextID_ = 1;
    std::map<std::uint64_t, Observation> observations_;
};

class ObservationToken {
public:
    ObservationToken() = default;
    ObservationToken(std::weak_ptr<ChangeObservers> observers, std::uint64_t id);
    ~ObservationToken();
    ObservationToken(ObservationToken&& other) noexcept;
    ObservationToken& operator=(ObservationToken&& other) noexcept;
    ObservationToken(const ObservationToken&) = delete;
    ObservationToken& operator=(const ObservationToken&) = delete;

    // Ends the observation: no call is made for any later commit. Calls that
    // were already handed on are not taken back.
    void cancel();

private:
    std::weak_ptr<ChangeObservers> observers_;
    std::uint64_t id_ = 0;
};

}  // namespace marrowdeck
