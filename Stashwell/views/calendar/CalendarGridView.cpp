#include "views/calendar/CalendarGridView.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "calendar/CalendarService.h"
#include "palette/CalendarTab.h"
#include "platform/Clock.h"
#include "views/calendar/SelectedEventBar.h"
#include "views/calendar/ShownTick.h"
#include "views/calendar/WeekGridCanvas.h"
#include "views/calendar/WeekGridHeader.h"
#include "views/kit/HairlineRule.h"
#include "views/kit/OverlayScrollBars.h"

namespace stashwell {

CalendarGridView::CalendarGridView(CalendarTab& tab, CalendarService& calendar, Clock& clock,
                                   double hourHeight, const QLocale& locale, QWidget* parent)
    : QWidget(parent), tab_(tab), calendar_(calendar), clock_(clock), locale_(locale) {
    setObjectName(QStringLiteral("calendarGrid"));
    state_.hourHeight = hourHeight;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new WeekGridHeader(state_, this);
    column->addWidget(header_);
    allDay_ = new AllDayRow(state_, this);
    column->addWidget(allDay_);
    column->addWidget(new HairlineRule(this));
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("weekGridScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    OverlayScrollBars::apply(*scroll_);
    canvas_ = new WeekGridCanvas(state_, scroll_);
    scroll_->setWidget(canvas_);
    column->addWidget(scroll_, 1);
    bar_ = new SelectedEventBar(tab_, this);
    column->addWidget(bar_);

    connect(canvas_, &WeekGridCanvas::eventClicked, this, [this](const QString& id) { tab_.select(id); });
    connect(canvas_, &WeekGridCanvas::eventDoubleClicked, this,
            [this](const CalendarEvent& event) { tab_.join(event); });
    connect(allDay_, &AllDayRow::chipClicked, this, [this](const QString& id) { tab_.select(id); });
    connect(&tab_, &CalendarTab::selectedEventIDChanged, this, [this] {
        refresh();
        followSelection();
    });
    connect(&tab_, &CalendarTab::eventsChanged, this, &CalendarGridView::refresh);
    connect(&calendar_, &CalendarService::timeZoneIDChanged, this, &CalendarGridView::refresh);
    connect(&calendar_, &CalendarService::secondaryTimeZoneIDChanged, this, &CalendarGridView::refresh);
    connect(&calendar_, &CalendarService::weekOffsetChanged, this, [this] {
        refresh();
        scheduleAutomaticScroll();
    });
    state_.now = clock_.now();
    new ShownTick(*this, clock_, 60, [this] { tick(); });
    refresh();
}

CalendarGridView::~CalendarGridView() = default;

void CalendarGridView::setEvents(const QList<CalendarEvent>& events) {
    if (events == state_.events) return;
    state_.events = events;
    refresh();
}

void CalendarGridView::setFocusTime(const std::optional<QDateTime>& focus) {
    if (focus == state_.focus) return;
    state_.focus = focus;
    refresh();
    scheduleAutomaticScroll();
}

void CalendarGridView::tick() {
    state_.now = clock_.now();
    refresh();
}

void CalendarGridView::refresh() {
    state_.calendar = DisplayCalendar{calendar_.timeZone(), locale_};
    state_.secondZone = calendar_.secondaryTimeZone();
    state_.weekOffset = calendar_.weekOffset();
    state_.days = WeekGridLayout::weekDays(calendar_.visibleWeek().start, state_.calendar.zone);
    state_.selectedID = tab_.selectedEventID();
    allDay_->refresh();
    header_->update();
    canvas_->refresh();
    const std::optional<CalendarEvent> selected = tab_.selectedEvent();
    bar_->setVisible(selected.has_value());
    if (selected) bar_->setEvent(*selected, state_.now, state_.calendar, state_.secondZone);
}

int CalendarGridView::topHour() const {
    return int(scroll_->verticalScrollBar()->value() / state_.hourHeight + 0.5);
}

void CalendarGridView::scrollToHour(int hour) {
    scroll_->verticalScrollBar()->setValue(int(hour * state_.hourHeight));
}

void CalendarGridView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scheduleAutomaticScroll();
}

void CalendarGridView::scheduleAutomaticScroll() {
    QTimer::singleShot(0, this, [this] {
        scrollToHour(WeekGridLayout::scrollTargetHour(state_.focus, state_.weekOffset, state_.now,
                                                      state_.events, state_.calendar.zone));
    });
}

void CalendarGridView::followSelection() {
    const std::optional<QString>& id = tab_.selectedEventID();
    if (!id || !tab_.eventSelectionByUser()) return;
    for (const CalendarEvent& event : state_.events) {
        if (event.id != *id) continue;
        if (!event.isAllDay)
            scrollToHour(WeekGridLayout::selectedEventScrollHour(event, state_.calendar.zone));
        return;
    }
}

}  // namespace stashwell
