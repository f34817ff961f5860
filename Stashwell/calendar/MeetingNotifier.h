#pragma once
// Plans notifications for upcoming meetings.
// Stand-in of the calendar subsystem: holds only what the shell needs for now
// (start and re-plan; no notifications are planned yet).
#include <QObject>

namespace stashwell {

class CalendarService;
class Preferences;

class MeetingNotifier : public QObject {
    Q_OBJECT

public:
    MeetingNotifier(CalendarService& calendar, Preferences& preferences, QObject* parent = nullptr)
        : QObject(parent), calendar_(calendar), preferences_(preferences) {}

    void start() {
        running_ = true;
        rescheduleTaskBody();
    }
    void rescheduleTaskBody() { ++replans_; }

    bool isRunning() const { return running_; }
    int replanCount() const { return replans_; }

private:
    CalendarService& calendar_;
    Preferences& preferences_;
    bool running_ = false;
    int replans_ = 0;
};

}  // namespace stashwell
