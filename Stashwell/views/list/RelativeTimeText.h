#pragma once
// The short text of how long ago something happened, as the rows and the
// detail pane show a copy time: "just now" under 45 seconds (and for a time
// ahead of now), else the shared relative wording ("5 min. ago").
#include <QDateTime>
#include <QString>

#include "MarrowdeckCore/Database/DatabaseDate.h"

namespace stashwell {

QString relativeTimeText(const QDateTime& date, const QDateTime& now);
QString relativeTimeText(marrowdeck::Date date, const QDateTime& now);

}  // namespace stashwell
