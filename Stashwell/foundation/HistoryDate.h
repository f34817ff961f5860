#pragma once
// The history store's date type from the app's clock.
#include <QDateTime>

#include <chrono>

#include "MarrowdeckCore/History/ClipboardItem.h"

namespace stashwell {

inline marrowdeck::Date historyDate(const QDateTime& time) {
    return marrowdeck::Date(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

}  // namespace stashwell
