#pragma once
// Tells the user when copies are not reaching the history (a full disk, a
// file the system refuses to change): a desktop notification at the first
// failure, and again only after a quiet spell, never at every copy. Each
// failure is logged with its reason where it happens.
#include <QObject>
#include <QString>

#include <optional>

namespace stashwell {

class Clock;
class Notifications;

class CaptureFailureNotice : public QObject {
    Q_OBJECT

public:
    static constexpr double repeatSeconds = 30 * 60;
    static inline const QString title = QStringLiteral("Stashwell isn't saving your copies");

    CaptureFailureNotice(Notifications& notifications, Clock& clock, QObject* parent = nullptr)
        : QObject(parent), notifications_(notifications), clock_(clock) {}

    void recordFailed(const QString& reason);

private:
    Notifications& notifications_;
    Clock& clock_;
    std::optional<double> lastShown_;  // uptime
};

}  // namespace stashwell
