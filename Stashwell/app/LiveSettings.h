#pragma once
// Settings take effect at once: each subscription reconfigures its service
// on every later change of the setting (the interceptor's keys, the folder
// watchers, the panel's appearance, the status menu, the silent screenshots,
// pruning and meeting notifications). Main thread only.
#include <QObject>

#include <memory>

namespace stashwell {

class CalendarService;
class CaptureCoordinator;
class Clock;
class Debouncer;
class HistoryUpkeep;
class KeyGestureController;
class MeetingNotifier;
class PanelArrangement;
class Preferences;
class ScreenshotController;
class StatusMenuController;

class LiveSettings : public QObject {
    Q_OBJECT

public:
    // A quiet second after the last change of the retention limits, or of
    // the meeting alerts' settings and accounts, before acting on them.
    static constexpr double settleSeconds = 1.0;

    struct Dependencies {
        Preferences& preferences;
        Clock& clock;
        KeyGestureController& gestures;
        ScreenshotController& screenshots;
        CaptureCoordinator& capture;
        PanelArrangement& panel;
        StatusMenuController& statusMenu;
        HistoryUpkeep& upkeep;
        CalendarService& calendar;
        MeetingNotifier& meetings;
    };

    explicit LiveSettings(Dependencies dependencies, QObject* parent = nullptr);
    ~LiveSettings() override;

    // Re-plans meeting notifications after their settings or the calendar
    // accounts change.
    void subscribeMeetingAlerts();
    void subscribeSilentScreenshots();
    // Everything else; the status menu is also rebuilt once on the next turn.
    void subscribe();

private:
    Dependencies d_;
    std::unique_ptr<Debouncer> prune_;
    std::unique_ptr<Debouncer> replanMeetings_;
};

}  // namespace stashwell
