// Change observation: callbacks on the main scheduler after committed writes
// to items, folders or saved items, or on the writing thread after writes to
// the tables a caller names.
#include <stdexcept>

#include "MarrowdeckCore/History/HistoryRepository.h"

namespace marrowdeck {

ObservationToken HistoryRepository::observeChanges(std::function<void()> callback) const {
    if (!mainScheduler_) throw std::logic_error("observeChanges needs a main scheduler");
    // The full-text table and its shadow tables change with every item
    // write; only the three record tables are watched.
    auto scheduler = mainScheduler_;
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    return observeWrites({"item", "folder", "saved_item"},
                         [scheduler, shared] { scheduler->post([shared] { (*shared)(); }); });
}

ObservationToken HistoryRepository::observeWrites(std::set<std::string> tables,
                                                  std::function<void()> callback) const {
    return pool().observe(std::move(tables), std::move(callback));
}

}  // namespace marrowdeck
