#pragma once
// Announces each timed meeting of the coming day shortly before it starts,
// with a Join button that opens the meeting (or the event's page). The
// desktop keeps no scheduled notifications, so the notifier keeps one timer
// per alert and posts the notice when it fires. Every run asks the calendar
// afresh and replaces all of its timers; runs come every five minutes, on
// wake, and when the shell asks after a change of settings or accounts.
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "calendar/CalendarEvent.h"

namespace stashwell {

class CalendarService;
class Clock;
class MeetingLinkOpener;
class Notifications;
class Preferences;
class ScheduledWork;
class WakeMonitor;

class MeetingNotifier : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        CalendarService& calendar;
        Preferences& preferences;
        Notifications& notifications;
        Clock& clock;
        WakeMonitor* wake;  // none: no wake-ups are heard
        MeetingLinkOpener& links;
    };

    static constexpr double rescheduleSeconds = 300;
    static constexpr double lookAheadSeconds = 86400;
    static constexpr qsizetype maxNotifications = 40;
    static inline const QString joinAction = QStringLiteral("stashwell.meeting.join");

    explicit MeetingNotifier(Dependencies d, QObject* parent = nullptr);
    ~MeetingNotifier() override;

    // Starts the five-minute timer and the wake observer, and plans now.
    void start();
    // Plans every meeting notification afresh; a request while a run is
    // under way is dropped.
    void reschedule();
    // The shell's request after a change of settings or accounts.
    void rescheduleTaskBody();

    bool isRunning() const { return started_; }
    int replanCount() const { return replans_; }
    // The alerts waiting for their time, "meeting.<event id>.<start>".
    QStringList pendingIdentifiers() const;

    // "30 seconds", "1 minute", "5 minutes".
    static QString leadTimeText(qint64 seconds);
    // Opens what an answered notice points to: the meeting link when it is
    // https, else the event's page when that is.
    void open(const QMap<QString, QString>& userInfo);

signals:
    // A run ended, having planned this many notices (none when it stopped
    // before planning).
    void rescheduled(int planned);

private:
    struct Pending;
    void plan(const QList<CalendarEvent>& upcoming);
    void post(const CalendarEvent& event, qint64 leadSeconds);
    void finishRun(int planned);

    Dependencies d_;
    std::unique_ptr<ScheduledWork> timer_;
    std::vector<std::unique_ptr<Pending>> pending_;
    bool started_ = false;
    bool running_ = false;
    int replans_ = 0;
};

}  // namespace stashwell
