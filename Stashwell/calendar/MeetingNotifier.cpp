/*
 * Turns upcoming calendar events into timed desktop notices and handles the clicks on them.
 * reschedule() checks the preferences and the notification service, asks the calendar for events
 * and hands them to plan(), which replaces pending_ with one timer per chosen event. A timer that
 * fires calls post(), and an answer to the notice comes back through open(). running_ spans the
 * whole run, including the wait for the calendar, so each way out of a run must pass through
 * finishRun().
 */
#include "calendar/MeetingNotifier.h"

#include <algorithm>

#include "calendar/CalendarService.h"
#include "calendar/MeetingLinkOpener.h"
#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "platform/WakeMonitor.h"

namespace stashwell {

namespace {

// A meeting this close gets no notice: it would come too late to help.
constexpr double minimumNoticeSeconds = 2;

// Flattens what a click needs into strings that open() reads back by the same keys. "url" and
// "provider" are present only together; "page" does not depend on them.
QMap<QString, QString> userInfoOf(const CalendarEvent& event) {
    QMap<QString, QString> info{{QStringLiteral("account"), event.account}};
    if (event.meeting) {
        info.insert(QStringLiteral("url"), event.meeting->url.toString(QUrl::FullyEncoded));
        info.insert(QStringLiteral("provider"), providerRawValue(event.meeting->provider));
    }
    if (event.pageURL) info.insert(QStringLiteral("page"), event.pageURL->toString(QUrl::FullyEncoded));
    return info;
}

}  // namespace

// One planned notice: its identifier and the timer that posts it.
struct MeetingNotifier::Pending {
    QString identifier;
    std::unique_ptr<ScheduledWork> timer;
    bool posted = false;
};

MeetingNotifier::MeetingNotifier(Dependencies d, QObject* parent) : QObject(parent), d_(d) {}

MeetingNotifier::~MeetingNotifier() = default;

void MeetingNotifier::start() {
    started_ = true;
    timer_ = d_.clock.every(rescheduleSeconds, [this] { reschedule(); });
    if (d_.wake) connect(d_.wake, &WakeMonitor::didWake, this, &MeetingNotifier::reschedule);
    d_.clock.post(this, [this] { reschedule(); });
}

void MeetingNotifier::rescheduleTaskBody() {
    // Counts requests, including one that reschedule() then drops because a run is under way.
    ++replans_;
    reschedule();
}

QStringList MeetingNotifier::pendingIdentifiers() const {
    QStringList identifiers;
    // Spent alerts remain in pending_ until the next plan, so they are filtered out here.
    for (const auto& pending : pending_)
        if (!pending->posted) identifiers << pending->identifier;
    return identifiers;
}

QString MeetingNotifier::leadTimeText(qint64 seconds) {
    if (seconds <= 59) return QString::number(seconds) + QStringLiteral(" seconds");
    if (seconds == 60) return QStringLiteral("1 minute");
    return QString::number(seconds / 60) + QStringLiteral(" minutes");
}

void MeetingNotifier::finishRun(int planned) {
    // Cleared before the signal, so a slot that calls reschedule() in response is not turned away.
    running_ = false;
    emit rescheduled(planned);
}

void MeetingNotifier::reschedule() {
    if (running_) return;
    running_ = true;
    // Tested before the service's availability, so switching notices off or removing the last
    // account drops the planned alerts even when the service is away.
    if (!d_.preferences.get(pref::meetingNotificationsEnabled) || d_.calendar.accounts().isEmpty()) {
        pending_.clear();
        finishRun(0);
        return;
    }
    // Without a notification service nothing could be shown; the alerts
    // planned earlier stay until a run can replace them.
    if (!d_.notifications.isAvailable()) {
        finishRun(0);
        return;
    }
    d_.calendar.upcomingEvents(lookAheadSeconds, this, [this](std::optional<QList<CalendarEvent>> upcoming) {
        // The calendar could not be read: what was planned stays.
        if (!upcoming) {
            finishRun(0);
            return;
        }
        plan(*upcoming);
    });
}

void MeetingNotifier::plan(const QList<CalendarEvent>& upcoming) {
    // One lead serves the whole run and is captured by the timers, so a notice states the lead it
    // was planned with even if the preference changes meanwhile.
    const qint64 lead = d_.preferences.get(pref::meetingNotificationLeadSeconds);
    // Read after the fetch, which may have taken a while.
    const QDateTime now = d_.clock.now();
    QList<CalendarEvent> due;
    // With a lead of 300 seconds at 10:00:00, a meeting at 10:05:02 leaves exactly 2000 ms and is
    // skipped, while one at 10:05:03 is kept. Under an unchanged lead this also stops a later run
    // from announcing a meeting twice, as its notice time has passed.
    for (const CalendarEvent& event : upcoming)
        if (!event.isAllDay && now.msecsTo(event.start.addSecs(-lead)) > qint64(minimumNoticeSeconds * 1000))
            due.append(event);
    // Sorted before the cut to maxNotifications below, so the soonest meetings are the ones kept;
    // equal starts keep the calendar's order.
    std::stable_sort(due.begin(), due.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
    pending_.clear();
    int planned = 0;
    for (const CalendarEvent& event : due.mid(0, maxNotifications)) {
        auto pending = std::make_unique<Pending>();
        // The start is part of the identifier, so a meeting moved to another time gets a new one.
        pending->identifier =
            QStringLiteral("meeting.") + event.id + u'.' + QString::number(event.start.toSecsSinceEpoch());
        const double wait = now.msecsTo(event.start.addSecs(-lead)) / 1000.0;
        // The pointer stays valid when the vector grows, since each Pending has its own heap
        // allocation. It also owns the timer whose callback uses the pointer.
        Pending* raw = pending.get();
        // A posted alert stays in the list, spent, until the next run
        // replaces the list: its timer cannot go while it runs.
        pending->timer = d_.clock.after(wait, [this, event, lead, raw] {
            raw->posted = true;
            post(event, lead);
        });
        pending_.push_back(std::move(pending));
        ++planned;
    }
    log(logCalendar, QStringLiteral("scheduled %1 meeting notifications").arg(planned));
    finishRun(planned);
}

void MeetingNotifier::post(const CalendarEvent& event, qint64 leadSeconds) {
    const QString title = event.title.isEmpty() ? QStringLiteral("Meeting") : event.title;
    // With a 300-second lead and no meeting link the body reads "Starts in 5 minutes. Click to
    // open it in Google Calendar."
    const QString click =
        event.meeting ? QStringLiteral("Click to join the ") + providerName(event.meeting->provider) + u'.'
                      : QStringLiteral("Click to open it in Google Calendar.");
    const QString body =
        QStringLiteral("Starts in ") + leadTimeText(leadSeconds) + QStringLiteral(". ") + click;
    const QMap<QString, QString> info = userInfoOf(event);
    // "default" is the desktop's action for a click on the notice itself; it and the button both
    // lead to open(). The handler keeps its own copy of info because the planned event may be gone
    // by the time of the click.
    const Result<void> posted = d_.notifications.post(
        title, body,
        {{QStringLiteral("default"), QStringLiteral("Join")}, {joinAction, QStringLiteral("Join")}},
        [this, info](const QString& action) {
            if (action == QLatin1String("default") || action == joinAction) open(info);
        });
    if (!posted)
        logWarning(logCalendar,
                   QStringLiteral("couldn't show a meeting notification: ") + posted.error().reason);
}

void MeetingNotifier::open(const QMap<QString, QString>& userInfo) {
    const QString account = userInfo.value(QStringLiteral("account"));
    const bool useProfiles = d_.preferences.get(pref::calendarChromeProfiles);
    // The scheme as written must be "https": a link from event data is never
    // handed to another handler.
    const auto https = [](const QString& text) { return text.startsWith(QLatin1String("https:")); };
    const QString link = userInfo.value(QStringLiteral("url"));
    const QUrl url(link, QUrl::StrictMode);
    if (https(link) && url.isValid()) {
        // A missing or unknown provider becomes other, which the opener accepts only if the URL
        // itself also yields other.
        const MeetingLink::Provider provider =
            providerFromRawValue(userInfo.value(QStringLiteral("provider")))
                .value_or(MeetingLink::Provider::other);
        const Result<void> opened = d_.links.open(MeetingLink{url, provider}, account, useProfiles);
        if (!opened)
            logWarning(logCalendar, QStringLiteral("couldn't open a meeting: ") + opened.error().reason);
        // Returns even when opening failed: the event's page stands in for an absent or unusable
        // meeting link, not for a refused one.
        return;
    }
    const QString pageLink = userInfo.value(QStringLiteral("page"));
    const QUrl page(pageLink, QUrl::StrictMode);
    if (https(pageLink) && page.isValid()) {
        const Result<void> opened = d_.links.openGoogleLink(page, account, useProfiles);
        if (!opened)
            logWarning(logCalendar,
                       QStringLiteral("couldn't open an event's page: ") + opened.error().reason);
    }
}

}  // namespace stashwell
