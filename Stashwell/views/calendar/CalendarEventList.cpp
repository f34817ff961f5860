/*
 * Lists the tab's events under day headings, or shows a message or a loading text in their place.
 * Changes to the events, the query, the week, the time zones or the loading state go through
 * rebuild(), which picks the page and replaces all rows. A new selection and the 30-second tick
 * take a lighter path: they update the existing rows, which keeps the widgets and avoids building
 * the list again.
 */
#include "views/calendar/CalendarEventList.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "calendar/CalendarService.h"
#include "palette/CalendarTab.h"
#include "platform/Clock.h"
#include "platform/Symbols.h"
#include "views/calendar/CalendarTexts.h"
#include "views/calendar/EventRow.h"
#include "views/calendar/ShownTick.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

CalendarEventList::CalendarEventList(CalendarTab& tab, CalendarService& calendar, Clock& clock,
                                     const QLocale& locale, QWidget* parent)
    : QWidget(parent), tab_(tab), calendar_(calendar), clock_(clock), locale_(locale) {
    setObjectName(QStringLiteral("calendarList"));
    setFixedWidth(columnWidth);
    const Theme& theme = Theme::of(*this);
    // The pages are addressed by number elsewhere in this class, so the order they are added in
    // matters: 0 is the list, 1 the empty message, 2 the loading text.
    pages_ = new QStackedLayout(this);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    OverlayScrollBars::apply(*scroll_);
    pages_->addWidget(scroll_);

    auto* empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(6);
    emptyColumn->addStretch(1);
    auto* symbol = new QLabel(empty);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(symbols::icon(QStringLiteral("calendar.badge.checkmark"), theme.tertiary())
                          .pixmap(QSize(26, 26), devicePixelRatioF()));
    emptyColumn->addWidget(symbol);
    emptyMessage_ = plainLabel(empty, Theme::font(12.5), QStringLiteral("emptyMessage"));
    emptyMessage_->setAlignment(Qt::AlignCenter);
    emptyMessage_->setWordWrap(true);
    setTextColor(*emptyMessage_, theme.secondary());
    emptyColumn->addWidget(emptyMessage_);
    emptyError_ = plainLabel(empty, Theme::captionFont(), QStringLiteral("emptyError"));
    emptyError_->setAlignment(Qt::AlignCenter);
    emptyError_->setWordWrap(true);
    setTextColor(*emptyError_, theme.redText());
    emptyColumn->addWidget(emptyError_);
    emptyColumn->addStretch(1);
    pages_->addWidget(empty);

    spinner_ = plainLabel(this, Theme::font(12), QStringLiteral("loading"));
    spinner_->setText(QStringLiteral("Loading\u2026"));
    spinner_->setAlignment(Qt::AlignCenter);
    setTextColor(*spinner_, theme.secondary());
    pages_->addWidget(spinner_);

    connect(&tab_, &CalendarTab::eventsChanged, this, &CalendarEventList::rebuild);
    connect(&tab_, &CalendarTab::queryChanged, this, &CalendarEventList::rebuild);
    // Not rebuild(): a click on a row changes the selection, and remaking the list for it would
    // move the scroll position.
    connect(&tab_, &CalendarTab::selectedEventIDChanged, this, &CalendarEventList::followSelection);
    connect(&calendar_, &CalendarService::isLoadingChanged, this, &CalendarEventList::rebuild);
    connect(&calendar_, &CalendarService::errorMessageChanged, this, &CalendarEventList::rebuild);
    connect(&calendar_, &CalendarService::weekOffsetChanged, this, &CalendarEventList::rebuild);
    connect(&calendar_, &CalendarService::timeZoneIDChanged, this, &CalendarEventList::rebuild);
    connect(&calendar_, &CalendarService::secondaryTimeZoneIDChanged, this, &CalendarEventList::rebuild);
    new ShownTick(*this, clock_, 30, [this] {
        for (EventRow* row : rows()) row->setNow(clock_.now());
    });
    // Picks the first page from the present state, since the signals report only later changes.
    rebuild();
}

CalendarEventList::~CalendarEventList() = default;

// The body does not exist until the first rebuild that has events, hence the empty list before
// that.
QList<EventRow*> CalendarEventList::rows() const {
    return body_ ? body_->findChildren<EventRow*>() : QList<EventRow*>();
}

QStringList CalendarEventList::dayTitles() const {
    QStringList titles;
    if (!body_) return titles;
    for (const QLabel* label : body_->findChildren<QLabel*>(QStringLiteral("dayTitle")))
        titles.append(label->text());
    return titles;
}

// Asks for the current page first, because the label keeps its last text while another page is
// showing.
QString CalendarEventList::emptyMessage() const {
    return pages_->currentIndex() == 1 ? emptyMessage_->text() : QString();
}

bool CalendarEventList::showsSpinner() const { return pages_->currentIndex() == 2; }

void CalendarEventList::rebuild() {
    const QList<CalendarEvent>& events = tab_.events();
    if (events.isEmpty()) {
        // The loading text is for the very first load only. Once there has been an update, a
        // reload that finds no events shows the message instead of flickering to the loading page.
        const bool firstLoad = calendar_.isLoading() && !calendar_.lastUpdated();
        emptyMessage_->setText(emptyListMessage(tab_.query(), calendar_));
        emptyError_->setText(calendar_.errorMessage().value_or(QString()));
        // Hidden without an error, so that the empty label takes no room in the centred column.
        emptyError_->setVisible(calendar_.errorMessage().has_value());
        pages_->setCurrentIndex(firstLoad ? 2 : 1);
        return;
    }
    pages_->setCurrentIndex(0);
    const Theme& theme = Theme::of(*this);
    const DisplayCalendar calendar{calendar_.timeZone(), locale_};
    // One time for all headings and rows, so that they cannot disagree about which day is today.
    const QDateTime now = clock_.now();
    auto* body = new QWidget(scroll_);
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(8, 0, 8, 8);
    column->setSpacing(2);
    for (const DaySection& section : eventsByDay(events, calendar)) {
        QLabel* title = plainLabel(body, Theme::font(11, QFont::DemiBold), QStringLiteral("dayTitle"));
        title->setText(relativeDayLabel(section.day, now, calendar));
        title->setContentsMargins(10, 10, 10, 3);
        title->setAccessibleDescription(QStringLiteral("Heading"));
        setTextColor(*title, theme.secondary());
        column->addWidget(title);
        for (const CalendarEvent& event : section.events) {
            auto* row = new EventRow(event, tab_.selectedEventID() == event.id, calendar, now, body);
            // The id and the event below are captured by value, because the sections live only as
            // long as this loop while the handlers live as long as the row.
            connect(row, &EventRow::clicked, this, [this, id = event.id] { tab_.select(id); });
            connect(row, &EventRow::doubleClicked, this, [this, event] {
                // Selected first, so that the list and the detail pane already show the event
                // being joined.
                tab_.select(event.id);
                tab_.join(event);
            });
            column->addWidget(row);
        }
    }
    // Keeps a short list at the top instead of spreading its rows over the height.
    column->addStretch(1);
    // The old rows go later: the rebuild may come from one of them.
    scroll_->takeWidget();
    // takeWidget() has handed the old body back undeleted. Left in place, it would be deleted at
    // once by setWidget() below, possibly while one of its rows is still sending a signal.
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    body_ = body;
    scroll_->setWidget(body_);
    // The selected row in the middle once the rows are laid out.
    QTimer::singleShot(0, this, [this] {
        // The rows are looked up when the timer fires, not captured, since another rebuild may
        // have replaced them by then. A margin of half the viewport centres the row: at a height
        // of 400 it asks for 200 pixels on either side.
        for (EventRow* row : rows())
            if (row->isSelected()) scroll_->ensureWidgetVisible(row, 0, scroll_->viewport()->height() / 2);
    });
}

// Goes through all rows, so the one selected before is unmarked in the same pass. With no
// selection, or one that is not listed, every row ends up unmarked and nothing scrolls.
void CalendarEventList::followSelection() {
    for (EventRow* row : rows()) {
        const bool selected = tab_.selectedEventID() == row->event().id;
        row->setSelected(selected);
        // No margin here, unlike after a rebuild: a row already in full view stays where it is,
        // and one outside moves just far enough to be seen.
        if (selected) scroll_->ensureWidgetVisible(row, 0, 0);
    }
}

}  // namespace stashwell
