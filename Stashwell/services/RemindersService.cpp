#include "services/RemindersService.h"

#include <algorithm>

namespace stashwell {

void RemindersService::setAccess(Access access) {
    access_ = access;
    emit changed();
}

qsizetype RemindersService::openItems() const {
    return std::count_if(items_.begin(), items_.end(), [](const Item& item) { return !item.isDone; });
}

std::optional<QString> RemindersService::add(const QString& title) {
    if (access_ != Access::granted) return std::nullopt;
    Item item{QStringLiteral("reminder-%1").arg(nextID_++), title.trimmed().left(maxTitleLength), false};
    items_.append(item);
    emit changed();
    return item.id;
}

void RemindersService::toggleDone(const QString& id) {
    for (Item& item : items_) {
        if (item.id != id) continue;
        item.isDone = !item.isDone;
        emit changed();
        return;
    }
}

void RemindersService::rename(const QString& id, const QString& title) {
    const QString trimmed = title.trimmed().left(maxTitleLength);
    if (trimmed.isEmpty()) return;
    for (Item& item : items_) {
        if (item.id != id || item.title == trimmed) continue;
        item.title = trimmed;
        emit changed();
        return;
    }
}

void RemindersService::remove(const QString& id) {
    const auto removed = items_.removeIf([&](const Item& item) { return item.id == id; });
    if (removed > 0) emit changed();
}

}  // namespace stashwell
