#include "views/list/RelativeTimeText.h"

#include <chrono>

#include "views/kit/Theme.h"

namespace stashwell {

QString relativeTimeText(const QDateTime& date, const QDateTime& now) {
    if (date.msecsTo(now) < 45'000) return QStringLiteral("just now");
    return Theme::relative(date, now);
}

QString relativeTimeText(marrowdeck::Date date, const QDateTime& now) {
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch());
    return relativeTimeText(QDateTime::fromMSecsSinceEpoch(milliseconds.count()), now);
}

}  // namespace stashwell
