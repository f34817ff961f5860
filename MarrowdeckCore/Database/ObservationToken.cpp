#include "MarrowdeckCore/Database/ObservationToken.h"

#include <utility>

namespace marrowdeck {

std::uint64_t ChangeObservers::add(std::set<std::string> tables, std::function<void()> onChange) {
    std::lock_guard lock(mutex_);
    const auto id = nextID_++;
    observations_.emplace(id, Observation{std::move(tables), std::move(onChange)});
    return id;
}

void ChangeObservers::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    observations_.erase(id);
}

void ChangeObservers::notify(const std::set<std::string>& changedTables) {
    std::lock_guard lock(mutex_);
    for (const auto& [id, observation] : observations_) {
        for (const auto& table : changedTables) {
            if (observation.tables.contains(table)) {
                observation.onChange();
                break;
            }
        }
    }
}

ObservationToken::ObservationToken(std::weak_ptr<ChangeObservers> observers, std::uint64_t id)
    : observers_(std::move(observers)), id_(id) {}

ObservationToken::~ObservationToken() { cancel(); }

ObservationToken::ObservationToken(ObservationToken&& other) noexcept
    : observers_(std::move(other.observers_)), id_(std::exchange(other.id_, 0)) {}

ObservationToken& ObservationToken::operator=(ObservationToken&& other) noexcept {
    if (this != &other) {
        cancel();
        observers_ = std::move(other.observers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ObservationToken::cancel() {
    if (id_ == 0) return;
    if (auto observers = observers_.lock()) observers->remove(id_);
    id_ = 0;
    observers_.reset();
}

}  // namespace marrowdeck
