#pragma once
// The calendar list's right-hand pane: the selected event in full (title,
// day and times with its countdown, calendar and account, organiser,
// guests, location and notes) and its one action, joining the call (green
// while it runs) or opening the event in Google Calendar. Empty while
// nothing is selected; redrawn every 30 seconds of the clock.
#include <QLocale>
#include <QWidget>

#include <memory>

#include "calendar/CalendarEvent.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace stashwell {

class CalendarService;
class CalendarTab;
class Clock;

class CalendarDetail : public QWidget {
    Q_OBJECT

public:
    CalendarDetail(CalendarTab& tab, CalendarService& calendar, Clock& clock,
                   const QLocale& locale = QLocale(), QWidget* parent = nullptr);
    ~CalendarDetail() override;

    // Whether the pane shows the event's location: not when it only repeats
    // the call link's host (compared without case); always when the link
    // has no host.
    static bool showsLocation(const CalendarEvent& event);
    // "Join Google Meet", "Join Zoom", …
    static QString joinButtonLabel(MeetingLink::Provider provider);

    bool isEmpty() const { return !shown_; }
    // The texts shown, by their object names, for tests.
    QString text(const QString& objectName) const;
    QPushButton* actionButton() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    CalendarTab& tab_;
    CalendarService& calendar_;
    Clock& clock_;
    QLocale locale_;
    std::optional<CalendarEvent> shown_;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_;
};

}  // namespace stashwell
