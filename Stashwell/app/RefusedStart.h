#pragma once
// A start that finds the history held by a running Stashwell that did not
// answer it (hung, say) ends without opening the history. Whoever started
// it hears why: in the log, on the terminal and, for a start from the
// desktop's menu, in a desktop notification.
#include <QString>

namespace stashwell {

class Notifications;

namespace refusedStart {

inline const QString reason = QStringLiteral(
    "Stashwell already runs with this history but did not answer; this start ends without opening it");
inline const QString title = QStringLiteral("Stashwell is already running but doesn't answer");
inline const QString body = QStringLiteral(
    "This start ends without opening your history. If Stashwell stays unresponsive, end it and start it "
    "again.");

void report(Notifications& notifications);

}  // namespace refusedStart
}  // namespace stashwell
