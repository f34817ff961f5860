// The calendar's state, its stored settings, the week and zone rules, paging
// through cached weeks, and the account operations.
#include "calendar/CalendarService.h"

#include <QLocale>

#include "calendar/ChromeProfiles.h"
#include "calendar/TimeZoneText.h"
#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "platform/Clock.h"
#include "platform/WorkQueue.h"

namespace stashwell {

namespace {

QString storedText(const UserDefaults& defaults, const Setting<std::optional<QString>>& value) {
    return storedValue(defaults, value).value_or(QString());
}

}  // namespace

CalendarService::CalendarService(GoogleAuth::Backends google, BrowserProfiles browser, QObject* parent)
    : QObject(parent),
      auth_(std::make_unique<GoogleAuth>(google)),
      requests_(google.http, google.endpoints),
      clock_(google.clock),
      defaults_(google.defaults),
      browser_(browser) {
    // The keyring's answer about the client secret may come after a view
    // asked whether sign-in is set up.
    connect(auth_.get(), &GoogleAuth::storedSecretChanged, this, &CalendarService::changed);
    viewMode_ = storedText(defaults_, stored::calendarViewMode) == QLatin1String("list")
                    ? CalendarViewMode::list
                    : CalendarViewMode::grid;
    timeZoneID_ = storedText(defaults_, stored::calendarTimeZone);
    secondaryTimeZoneID_ = storedText(defaults_, stored::calendarSecondaryTimeZone);
    // Unreadable accounts start empty; the stored bytes stay until the next save.
    const std::optional<QList<CalendarAccount>> stored =
        decodeCalendarAccounts(storedText(defaults_, stored::calendarAccounts).toUtf8());
    for (const CalendarAccount& account : stored.value_or(QList<CalendarAccount>()))
        if (std::none_of(accounts_.cbegin(), accounts_.cend(),
                         [&](const CalendarAccount& a) { return a.email == account.email; }))
            accounts_.append(account);
    connect(auth_.get(), &GoogleAuth::signInPageNotOpened, this, [this](const QUrl& page) {
        if (isSigningIn_) setUnopenedSignInPage(page);
    });
}

void CalendarService::parseAnswersOn(WorkQueue& queue) { requests_.parseOn(queue, clock_); }

CalendarService::~CalendarService() = default;

void CalendarService::saveAccounts() {
    storeValue(defaults_, stored::calendarAccounts,
               std::optional<QString>(QString::fromUtf8(encodeCalendarAccounts(accounts_))));
}

void CalendarService::setWeekOffset(int offset) {
    if (offset == weekOffset_) return;
    weekOffset_ = offset;
    emit weekOffsetChanged(offset);
    emit changed();
    showCachedWeek();
}

void CalendarService::setTimeZoneID(const QString& identifier) {
    if (identifier == timeZoneID_) return;
    timeZoneID_ = identifier;
    storeValue(defaults_, stored::calendarTimeZone, std::optional<QString>(identifier));
    weekCache_.clear();
    lastUpdated_.reset();
    emit timeZoneIDChanged(identifier);
    emit lastUpdatedChanged();
    emit changed();
    clock_.post(this, [this] { runRefresh(); });
}

void CalendarService::setViewMode(CalendarViewMode mode) {
    storeValue(defaults_, stored::calendarViewMode, std::optional<QString>(viewModeRawValue(mode)));
    if (mode == viewMode_) return;
    viewMode_ = mode;
    emit viewModeChanged(mode);
    emit changed();
}

void CalendarService::setSecondaryTimeZoneID(const QString& identifier) {
    storeValue(defaults_, stored::calendarSecondaryTimeZone, std::optional<QString>(identifier));
    if (identifier == secondaryTimeZoneID_) return;
    secondaryTimeZoneID_ = identifier;
    emit secondaryTimeZoneIDChanged(identifier);
    emit changed();
}

QTimeZone CalendarService::timeZone() const {
    if (!timeZoneID_.isEmpty()) {
        const QTimeZone zone(timeZoneID_.toUtf8());
        if (zone.isValid()) return zone;
    }
    return QTimeZone::systemTimeZone();
}

std::optional<QTimeZone> CalendarService::secondaryTimeZone() const {
    if (secondaryTimeZoneID_.isEmpty()) return std::nullopt;
    const QTimeZone zone(secondaryTimeZoneID_.toUtf8());
    if (!zone.isValid() || zone.id() == timeZone().id()) return std::nullopt;
    return zone;
}

CalendarService::Week CalendarService::visibleWeek() const {
    const QTimeZone zone = timeZone();
    const QDateTime shifted = clock_.now().toTimeZone(zone).addDays(qint64(weekOffset_) * 7);
    const int firstDay = int(QLocale().firstDayOfWeek());
    const QDate day = shifted.date();
    const QDate first = day.addDays(-((day.dayOfWeek() - firstDay + 7) % 7));
    const QDateTime start = first.startOfDay(zone);
    const QDateTime end = first.addDays(7).startOfDay(zone);
    if (!start.isValid() || !end.isValid()) return {shifted, shifted.addSecs(604800)};
    return {start, end};
}

QString CalendarService::weekTitle() const {
    switch (weekOffset_) {
        case -1:
            return QStringLiteral("Last week");
        case 0:
            return QStringLiteral("This week");
        case 1:
            return QStringLiteral("Next week");
        default:
            break;
    }
    const Week week = visibleWeek();
    const QLocale locale;
    const QString format = dayMonthFormat(locale);
    return locale.toString(week.start.toTimeZone(timeZone()), format) + QStringLiteral(" \u2013 ") +
           locale.toString(week.end.addSecs(-1).toTimeZone(timeZone()), format);
}

bool CalendarService::isSignInConfigured() const {
    if (signInConfiguredOverride_) return *signInConfiguredOverride_;
    return auth_->isConfigured();
}

void CalendarService::setSignInConfigured(bool configured) {
    signInConfiguredOverride_ = configured;
    emit changed();
}

void CalendarService::setAccounts(const QStringList& emails) {
    accounts_.clear();
    for (const QString& email : emails) accounts_.append({email, {}});
    emit accountsChanged(accounts_.size());
    emit changed();
}

void CalendarService::setEvents(const QList<CalendarEvent>& events) {
    setEventsAndTime(events, lastUpdated_);
}

void CalendarService::setEventsAndTime(const QList<CalendarEvent>& events,
                                       const std::optional<QDateTime>& at) {
    const bool eventsDiffer = events != events_;
    const bool timeDiffers = at != lastUpdated_;
    events_ = events;
    lastUpdated_ = at;
    if (eventsDiffer) emit eventsChanged();
    if (timeDiffers) emit lastUpdatedChanged();
    if (eventsDiffer || timeDiffers) emit changed();
}

void CalendarService::setCalendars(const QMap<QString, QList<CalendarInfo>>& calendars) {
    if (calendars_ == calendars) return;
    calendars_ = calendars;
    emit calendarsChanged();
    emit changed();
}

void CalendarService::setLoading(bool loading) {
    if (loading == isLoading_) return;
    isLoading_ = loading;
    emit isLoadingChanged(loading);
    emit changed();
}

void CalendarService::setError(const std::optional<QString>& message) {
    if (message == errorMessage_) return;
    errorMessage_ = message;
    emit errorMessageChanged();
    emit changed();
}

void CalendarService::setReconnect(const QSet<QString>& emails) {
    if (emails == needsReconnect_) return;
    needsReconnect_ = emails;
    emit needsReconnectChanged();
    emit changed();
}

void CalendarService::setSigningIn(bool signingIn) {
    if (signingIn == isSigningIn_) return;
    isSigningIn_ = signingIn;
    // The page to open by hand belongs to the sign-in that waited for it.
    if (!signingIn) setUnopenedSignInPage(std::nullopt);
    emit isSigningInChanged(signingIn);
    emit changed();
}

void CalendarService::setUnopenedSignInPage(const std::optional<QUrl>& page) {
    if (page == unopenedSignInPage_) return;
    unopenedSignInPage_ = page;
    emit unopenedSignInPageChanged();
    emit changed();
}

void CalendarService::showCachedWeek() {
    const auto cached = weekCache_.constFind(visibleWeek().start.toMSecsSinceEpoch());
    if (cached != weekCache_.constEnd())
        setEventsAndTime(cached->events, cached->at);
    else
        setEventsAndTime({}, std::nullopt);
    startRefreshIfStale();
}

void CalendarService::refreshIfStale() { startRefreshIfStale(); }

void CalendarService::startRefreshIfStale() {
    if (accounts_.isEmpty() || isLoading_) return;
    if (lastUpdated_ && lastUpdated_->msecsTo(clock_.now()) < qint64(staleSeconds * 1000)) return;
    clock_.post(this, [this] { runRefresh(); });
}

void CalendarService::signIn() {
    if (isSigningIn_) return;
    setSigningIn(true);
    setError(std::nullopt);
    clock_.post(this, [this] {
        auth_->signIn(this, [this](GoogleResult<QString> outcome) {
            if (const auto* error = std::get_if<GoogleRequestError>(&outcome)) {
                const bool cancelled =
                    error->google && error->google->kind == GoogleAuthError::Kind::cancelled;
                if (!cancelled) setError(error->errorDescription());
                setSigningIn(false);
                return;
            }
            const QString email = std::get<QString>(outcome);
            if (std::none_of(accounts_.cbegin(), accounts_.cend(),
                             [&](const CalendarAccount& a) { return a.email == email; })) {
                accounts_.append({email, {}});
                saveAccounts();
                emit accountsChanged(accounts_.size());
                emit changed();
            }
            QSet<QString> reconnect = needsReconnect_;
            reconnect.remove(email);
            setReconnect(reconnect);
            runRefresh([this] { setSigningIn(false); });
        });
    });
}

void CalendarService::cancelSignIn() { auth_->cancelSignIn(); }

void CalendarService::dropEventsOf(const std::function<bool(const CalendarEvent&)>& dropped) {
    QList<CalendarEvent> kept = events_;
    kept.removeIf(dropped);
    setEventsAndTime(kept, lastUpdated_);
    // Every cached week forgets them too, so paging back shows none of them.
    for (CachedWeek& week : weekCache_) week.events.removeIf(dropped);
}

void CalendarService::removeAccount(const QString& email) {
    auth_->revoke(email);
    const qsizetype before = accounts_.size();
    accounts_.removeIf([&](const CalendarAccount& a) { return a.email == email; });
    if (calendars_.remove(email) > 0) emit calendarsChanged();
    dropEventsOf([&](const CalendarEvent& event) { return event.account == email; });
    QSet<QString> reconnect = needsReconnect_;
    reconnect.remove(email);
    setReconnect(reconnect);
    saveAccounts();
    if (accounts_.size() != before) {
        emit accountsChanged(accounts_.size());
        emit changed();
    }
}

void CalendarService::setCalendarHidden(const QString& calendarID, const QString& email, bool visible) {
    const auto account = std::find_if(accounts_.begin(), accounts_.end(),
                                      [&](const CalendarAccount& a) { return a.email == email; });
    if (account == accounts_.end()) return;
    if (visible) {
        account->hiddenCalendarIDs.remove(calendarID);
    } else {
        account->hiddenCalendarIDs.insert(calendarID);
        const QString prefix = email + u'/' + calendarID + u'/';
        dropEventsOf([&](const CalendarEvent& event) { return event.id.startsWith(prefix); });
    }
    saveAccounts();
    emit accountsChanged(accounts_.size());
    emit changed();
    clock_.post(this, [this] { runRefresh(); });
}

void CalendarService::prefetchBrowserProfiles() {
    if (!browser_.profiles || !browser_.readQueue) return;
    ChromeProfiles* profiles = browser_.profiles;
    // The list is kept for ten minutes; reading it here spares the main thread.
    browser_.readQueue->post([profiles] { (void)profiles->profiles(); });
}

std::optional<QString> CalendarService::browserProfileName(const QString& email) const {
    if (!browser_.profiles) return std::nullopt;
    const std::optional<ChromeProfiles::Profile> profile = browser_.profiles->profile(email);
    if (!profile) return std::nullopt;
    return profile->name;
}

}  // namespace stashwell
