#pragma once
// The calendar tab's list: the week's events grouped under their days
// ("Today", "Tomorrow", "Thursday, Mar 5"), one row each; a click selects,
// a double click joins. Without events it shows the week's or the query's
// empty message (a spinner while the week's first load runs). It scrolls to
// the row the selection moves to.
#include <QLocale>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace stashwell {

class CalendarService;
class CalendarTab;
class Clock;
class EventRow;

class CalendarEventList : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnWidth = 330;

    CalendarEventList(CalendarTab& tab, CalendarService& calendar, Clock& clock,
                      const QLocale& locale = QLocale(), QWidget* parent = nullptr);
    ~CalendarEventList() override;

    QList<EventRow*> rows() const;
    // The day headings, in order.
    QStringList dayTitles() const;
    // The empty state's message; empty while rows show or the spinner does.
    QString emptyMessage() const;
    bool showsSpinner() const;

private:
    void rebuild();
    void followSelection();

    CalendarTab& tab_;
    CalendarService& calendar_;
    Clock& clock_;
    QLocale locale_;
    QStackedLayout* pages_;
    QScrollArea* scroll_;
    QWidget* body_ = nullptr;
    QLabel* spinner_;
    QLabel* emptyMessage_;
    QLabel* emptyError_;
};

}  // namespace stashwell
