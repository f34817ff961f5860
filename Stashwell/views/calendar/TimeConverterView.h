#pragma once
// What the palette shows in place of its list while the search text reads as
// a time: the moment as one card per zone (the computer's own, the typed one
// and the user's converter zones), a summary line with "Edit zones", and
// below them the calendar week, or a hint to connect a calendar. A current
// time ("est now") moves on at every minute of the palette's clock. A click
// on a card asks to copy its time, "Edit zones" asks for the settings, both
// through the view's signals.
#include <QList>
#include <QLocale>
#include <QTimeZone>
#include <QWidget>
#include <functional>
#include <memory>

#include "calendar/ComputerZone.h"
#include "calendar/ConvertedTime.h"

class QHBoxLayout;
class QPushButton;

namespace stashwell {

class CalendarGridView;
class CalendarService;
class CalendarTab;
class Clock;
class ConvertedTimeCard;
class ElidedLabel;
class Preferences;
class ScheduledWork;
class SearchSession;

class TimeConverterView : public QWidget {
    Q_OBJECT

public:
    // The computer's zone and the user's locale; tests give their own.
    struct Surroundings {
        std::function<QTimeZone()> localZone = [] { return computerZone(); };
        QLocale locale;
    };

    // What the view draws from: the search session's time conversion, the
    // calendar's week below it, the clock and the user's converter zones.
    struct Sources {
        const SearchSession& search;
        CalendarTab& calendarTab;
        CalendarService& calendar;
        Clock& clock;
        Preferences& preferences;
    };

    explicit TimeConverterView(Sources sources, QWidget* parent = nullptr);
    TimeConverterView(Sources sources, Surroundings surroundings, QWidget* parent = nullptr);
    ~TimeConverterView() override;

    // What is shown now.
    QList<ConvertedTimeCard*> cards() const;
    QString summaryText() const;
    CalendarGridView& grid() const { return *grid_; }

signals:
    // A card was clicked: its time as text, to be copied.
    void copyRequested(const QString& text);
    // "Edit zones": the settings where the zones are chosen.
    void zonesEditRequested();

private:
    void rebuild();
    // The conversion shown: the session's, moved to the current minute while
    // it asks for the current time.
    std::optional<marrowdeck::TimeConversion> shownConversion() const;
    void followTheMinute();

    Sources sources_;
    Surroundings surroundings_;
    QHBoxLayout* cardRow_;
    ElidedLabel* summary_;
    QPushButton* editZones_;
    CalendarGridView* grid_;
    QWidget* calendarPart_;
    QWidget* connectHint_;
    std::unique_ptr<ScheduledWork> minuteTick_;
    // The minute a current-time conversion shows, once the first tick came.
    std::optional<QDateTime> tickedMinute_;
};

}  // namespace stashwell
