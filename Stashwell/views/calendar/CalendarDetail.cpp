/*
 * Shows one event as a card whose contents are thrown away and built anew on each change, never
 * edited in place. A new selection, new events, a changed time zone and the 30-second tick all
 * lead to rebuild(), which copies the selected event into shown_ and puts one scroll area,
 * content_, into the column. paintEvent() draws the card from the same shown_, so background and
 * contents appear and vanish together. The button hands the event back to the tab, which does the
 * joining or opening.
 */
#include "views/calendar/CalendarDetail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "calendar/CalendarService.h"
#include "palette/CalendarTab.h"
#include "platform/Clock.h"
#include "platform/Symbols.h"
#include "views/calendar/CalendarTexts.h"
#include "views/calendar/ShownTick.h"
#include "views/kit/ColorDot.h"
#include "views/kit/ElidedLabel.h"
#include "views/kit/EventColor.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

// A detail row: a symbol in a 16 pt frame, then its text on up to two lines.
QWidget* iconRow(QWidget* parent, const QString& symbol, const QString& text, const QString& name) {
    const Theme& theme = Theme::of(*parent);
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* icon = new QLabel(row);
    icon->setFixedWidth(16);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(symbols::icon(symbol, theme.secondary()).pixmap(QSize(12, 12), row->devicePixelRatioF()));
    // Aligned to the top so that the symbol stays beside the first line when the text wraps.
    line->addWidget(icon, 0, Qt::AlignTop);
    QLabel* label = textLabel(row, text, Theme::font(12.5), theme.primary(), name);
    label->setWordWrap(true);
    // Caps the height at two lines; with a line spacing of 15 that is 32 pixels, and further text
    // is cut off.
    label->setMaximumHeight(2 * label->fontMetrics().lineSpacing() + 2);
    line->addWidget(label, 1);
    return row;
}

}  // namespace

CalendarDetail::CalendarDetail(CalendarTab& tab, CalendarService& calendar, Clock& clock,
                               const QLocale& locale, QWidget* parent)
    : QWidget(parent), tab_(tab), calendar_(calendar), clock_(clock), locale_(locale) {
    setObjectName(QStringLiteral("calendarDetail"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 12, 12, 12);
    connect(&tab_, &CalendarTab::selectedEventIDChanged, this, &CalendarDetail::rebuild);
    connect(&tab_, &CalendarTab::eventsChanged, this, &CalendarDetail::rebuild);
    connect(&calendar_, &CalendarService::timeZoneIDChanged, this, &CalendarDetail::rebuild);
    connect(&calendar_, &CalendarService::secondaryTimeZoneIDChanged, this, &CalendarDetail::rebuild);
    // The countdown and the button's colour depend on the current time, which changes without any
    // of the signals above.
    new ShownTick(*this, clock_, 30, [this] { rebuild(); });
    // An event may already be selected when the pane is created, and no signal would announce it.
    rebuild();
}

CalendarDetail::~CalendarDetail() = default;

// A location that contains the link's host anywhere is hidden whole, so a pasted copy of the link
// disappears while "Room 4" stays. The empty host needs its own check: every string contains the
// empty string, so each location would be hidden.
bool CalendarDetail::showsLocation(const CalendarEvent& event) {
    if (!event.location) return false;
    if (!event.meeting) return true;
    const QString host = event.meeting->url.host();
    if (host.isEmpty()) return true;
    return !event.location->contains(host, Qt::CaseInsensitive);
}

QString CalendarDetail::joinButtonLabel(MeetingLink::Provider provider) {
    return QStringLiteral("Join ") + providerName(provider);
}

// Looks among the plain labels first, then the elided ones, because the account line is an
// ElidedLabel. An unknown name, or a line the event does not have, gives an empty string.
QString CalendarDetail::text(const QString& objectName) const {
    const QLabel* label = findChild<QLabel*>(objectName);
    if (label) return label->text();
    const ElidedLabel* elided = findChild<ElidedLabel*>(objectName);
    return elided ? elided->text() : QString();
}

// Null while nothing is selected, and for an event with neither a call link nor a page.
QPushButton* CalendarDetail::actionButton() const {
    return findChild<QPushButton*>(QStringLiteral("detailAction"));
}

void CalendarDetail::rebuild() {
    // A copy, so the pane keeps a complete event even if the tab's list changes before the next
    // rebuild.
    shown_ = tab_.selectedEvent();
    if (content_) {
        // Later: the rebuild may come from one of its buttons.
        content_->hide();
        // Detached at once, not just scheduled for deletion: text() and actionButton() search the
        // children by name and could otherwise still find the old widgets.
        content_->setParent(nullptr);
        content_->deleteLater();
        content_ = nullptr;
    }
    // Needed before the early return too, so that the card is erased when the selection is
    // cleared.
    update();
    if (!shown_) {
        setAccessibleName(QString());
        return;
    }
    const CalendarEvent& event = *shown_;
    const Theme& theme = Theme::of(*this);
    // Read once, so that the day label, the countdown and the button's colour agree with each
    // other.
    const QDateTime now = clock_.now();
    const DisplayCalendar calendar{calendar_.timeZone(), locale_};

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    OverlayScrollBars::apply(*scroll);
    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(14);

    // Heading.
    auto* heading = new QVBoxLayout;
    heading->setSpacing(5);
    QLabel* title = textLabel(body, event.title, Theme::font(19, QFont::DemiBold), theme.primary(),
                              QStringLiteral("detailTitle"));
    title->setWordWrap(true);
    heading->addWidget(title);
    auto* timeLine = new QHBoxLayout;
    timeLine->setSpacing(6);
    timeLine->addWidget(textLabel(body,
                                  relativeDayLabel(event.start, now, calendar) + QStringLiteral(" \u00b7 ") +
                                      eventTimeRangeText(event, calendar),
                                  Theme::font(13), theme.secondary(), QStringLiteral("detailTime")));
    // The colour is chosen by comparing the text itself: "Now" is green, any other countdown red.
    // If eventCountdownText() changes that word, this comparison has to follow.
    if (const std::optional<QString> countdown = eventCountdownText(event, now, calendar))
        timeLine->addWidget(
            textLabel(body, *countdown, Theme::font(13, QFont::DemiBold),
                      *countdown == QLatin1String("Now") ? theme.greenText() : theme.redText(),
                      QStringLiteral("detailCountdown")));
    timeLine->addStretch(1);
    heading->addLayout(timeLine);
    stack->addLayout(heading);

    // Calendar line.
    auto* calendarLine = new QHBoxLayout;
    calendarLine->setSpacing(6);
    calendarLine->addWidget(new ColorDot(resolvedColor(event.color, theme), 9, body));
    calendarLine->addWidget(textLabel(body, event.calendarName, Theme::font(12.5, QFont::Medium),
                                      theme.primary(), QStringLiteral("detailCalendar")));
    auto* account = new ElidedLabel(body);
    account->setObjectName(QStringLiteral("detailAccount"));
    account->setFont(Theme::font(12.5));
    account->setColor(theme.secondary());
    // Cut in the middle, so that a long account name keeps both its beginning and its end.
    account->setElideMode(Qt::ElideMiddle);
    account->setText(event.account);
    calendarLine->addWidget(account, 1);
    stack->addLayout(calendarLine);

    // Join section.
    if (event.meeting || event.pageURL) {
        auto* join = new QVBoxLayout;
        join->setSpacing(6);
        auto* button = new QPushButton(body);
        button->setObjectName(QStringLiteral("detailAction"));
        QString help;
        // A call link takes precedence over the page. The other branch is reached only with a page
        // and no call, so its text offers the calendar instead.
        if (event.meeting) {
            button->setText(joinButtonLabel(event.meeting->provider));
            button->setIcon(symbols::icon(QStringLiteral("video.fill"), Qt::white));
            button->setFont(Theme::font(13.5, QFont::DemiBold));
            applyProminentButtonStyle(*button, ControlSize::large,
                                      isRunning(event, now) ? theme.green() : theme.accent());
            help = joinHelpText(*event.meeting, event.account, tab_.chromeProfileName(event.account));
        } else {
            button->setText(QStringLiteral("Open in Google Calendar"));
            button->setIcon(symbols::icon(QStringLiteral("calendar"), theme.primary()));
            help = QStringLiteral("No video call link in this event.");
        }
        // Has to come after the branches, which set the text it copies.
        button->setAccessibleName(button->text());
        // The event is captured by value: `event` refers to shown_, which the next rebuild
        // overwrites. The same call serves both kinds of button, so tab_.join() also receives
        // events without a call link.
        connect(button, &QPushButton::clicked, this, [this, event] { tab_.join(event); });
        join->addWidget(button, 0, Qt::AlignLeft);
        join->addWidget(
            textLabel(body, help, Theme::font(11.5), theme.secondary(), QStringLiteral("detailHelp")));
        stack->addLayout(join);
    }

    // Details.
    auto* details = new QVBoxLayout;
    details->setSpacing(8);
    if (event.organizer)
        details->addWidget(iconRow(body, QStringLiteral("person"),
                                   QStringLiteral("Organised by ") + *event.organizer,
                                   QStringLiteral("detailOrganizer")));
    // No row at zero guests, and the singular at exactly one.
    if (event.attendeeCount > 0)
        details->addWidget(iconRow(body, QStringLiteral("person.2"),
                                   event.attendeeCount == 1
                                       ? QStringLiteral("1 guest")
                                       : QStringLiteral("%1 guests").arg(event.attendeeCount),
                                   QStringLiteral("detailGuests")));
    // Dereferencing the location is allowed here because showsLocation() is false whenever there
    // is none.
    if (showsLocation(event))
        details->addWidget(iconRow(body, QStringLiteral("mappin.and.ellipse"), *event.location,
                                   QStringLiteral("detailLocation")));
    if (event.notes) {
        details->addSpacing(2);
        QLabel* notes =
            textLabel(body, *event.notes, Theme::font(12), theme.secondary(), QStringLiteral("detailNotes"));
        notes->setWordWrap(true);
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // At most ten lines; longer notes are cut off rather than stretching the pane.
        notes->setMaximumHeight(10 * notes->fontMetrics().lineSpacing() + 2);
        details->addWidget(notes);
    }
    stack->addLayout(details);
    // Takes up the spare height, so that a short event stays at the top of the resizable body.
    stack->addStretch(1);

    // Called only once the body's layout is filled, because a scroll area needs the layout in
    // place before it is given the widget. From here the scroll area owns the body.
    scroll->setWidget(body);
    content_ = scroll;
    column_->addWidget(scroll);
    setAccessibleName(event.title);
}

void CalendarDetail::paintEvent(QPaintEvent*) {
    if (!shown_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::of(*this).faintFill());
    // The inset of 12 equals the margins of column_, so the card covers exactly the scroll area's
    // place; change both together. A pane 300 wide gets a card 276 wide.
    painter.drawRoundedRect(QRectF(rect()).adjusted(12, 12, -12, -12), 12, 12);
}

}  // namespace stashwell
