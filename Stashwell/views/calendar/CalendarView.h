#pragma once
// The palette's calendar tab. Before an account is connected it shows the
// one-time setup panel (no sign-in configured) or the connect panel (with a
// waiting row and Cancel while the browser sign-in runs, and the address to
// open by hand when no browser opened). Then the week: a
// toolbar (previous and next week, Today, grid or list, the display zone's
// menu, refresh, accounts), a banner while accounts must reconnect, and the
// week as the grid or as the list beside the selected event's details. It
// keeps no state: it draws the calendar tab and the calendar service, and
// every control calls one of their operations.
#include <QLocale>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace stashwell {

class CalendarDetail;
class CalendarEventList;
class CalendarGridView;
class CalendarService;
class CalendarTab;
class Clock;
class SegmentedPicker;

class CalendarView : public QWidget {
    Q_OBJECT

public:
    enum class Panel { setup, connect, week };
    enum class Mode { grid, loading, list };

    CalendarView(CalendarTab& tab, CalendarService& calendar, Clock& clock, const QLocale& locale = QLocale(),
                 QWidget* parent = nullptr);

    Panel shownPanel() const;
    Mode shownMode() const;
    QString weekTitle() const;
    QString reconnectMessage() const;
    // The toolbar's and the panels' controls, by accessible name.
    QAbstractButton* button(const QString& accessibleName) const;
    QMenu* zoneMenu() const { return zoneMenu_; }
    QToolButton* zoneButton() const { return zoneButton_; }
    CalendarGridView& grid() const { return *grid_; }
    CalendarEventList& list() const { return *list_; }
    CalendarDetail& detail() const { return *detail_; }

signals:
    // The sign-in address, to open by hand when no browser opened.
    void copyRequested(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSetupPanel();
    QWidget* makeConnectPanel();
    QWidget* makeWeekView();
    QWidget* makeToolbar();
    void fillZoneMenu();
    void refresh();

    CalendarTab& tab_;
    CalendarService& calendar_;
    Clock& clock_;
    QLocale locale_;
    QStackedWidget* panels_;
    QLabel* connectIntro_;
    QWidget* signingInRow_;
    QLabel* waiting_;
    QPushButton* connectButton_;
    QLabel* connectError_;
    QLabel* weekTitle_;
    QPushButton* today_;
    SegmentedPicker* modePicker_;
    QToolButton* zoneButton_;
    QMenu* zoneMenu_;
    QToolButton* refresh_;
    QLabel* refreshing_;
    QWidget* banner_;
    QLabel* bannerText_;
    QStackedWidget* modes_;
    CalendarGridView* grid_;
    CalendarEventList* list_;
    CalendarDetail* detail_;
};

}  // namespace stashwell
