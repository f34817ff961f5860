// The Google calendar's state, its stored settings, paging through cached
// weeks, and the account operations.
#include "calendar/GoogleCalendarService.h"

#include "calendar/ChromeProfiles.h"
#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "foundation/Publish.h"
#include "platform/Clock.h"
#include "platform/WorkQueue.h"

namespace stashwell {

namespace {

// A setting that was never stored reads as empty text, so callers need no case of their own for
// it.
QString storedText(const UserDefaults& defaults, const Setting<std::optional<QString>>& value) {
    return storedValue(defaults, value).value_or(QString());
}

}  // namespace

GoogleCalendarService::GoogleCalendarService(GoogleAuth::Backends google, BrowserProfiles browser,
                                             QObject* parent)
    : CalendarService(google.clock, parent),
      auth_(std::make_unique<GoogleAuth>(google)),
      requests_(google.http, google.endpoints),
      clock_(google.clock),
      defaults_(google.defaults),
      browser_(browser) {
    // The keyring's answer about the client secret may come after a view
    // asked whether sign-in is set up.
    signInConfigured_ = auth_->isConfigured();
    connect(auth_.get(), &GoogleAuth::storedSecretChanged, this,
            &GoogleCalendarService::updateSignInConfigured);
    // Only the exact text "list" selects the list; a missing or unknown value gives the grid.
    viewMode_ = storedText(defaults_, stored::calendarViewMode) == QLatin1String("list")
                    ? CalendarViewMode::list
                    : CalendarViewMode::grid;
    timeZoneID_ = storedText(defaults_, stored::calendarTimeZone);
    secondaryTimeZoneID_ = storedText(defaults_, stored::calendarSecondaryTimeZone);
    // Unreadable accounts start empty; the stored bytes stay until the next save.
    const std::optional<QList<CalendarAccount>> stored =
        decodeCalendarAccounts(storedText(defaults_, stored::calendarAccounts).toUtf8());
    // Emails are the accounts' keys, so of two stored entries with the same one the first stays,
    // along with its hidden calendars.
    for (const CalendarAccount& account : stored.value_or(QList<CalendarAccount>()))
        if (std::none_of(accounts_.cbegin(), accounts_.cend(),
                         [&](const CalendarAccount& a) { return a.email == account.email; }))
            accounts_.append(account);
    // A page reported after the sign-in has ended is ignored, since setSigningIn(false) has
    // already done its clearing and nothing would remove it.
    connect(auth_.get(), &GoogleAuth::signInPageNotOpened, this, [this](const QUrl& page) {
        if (isSigningIn_) setUnopenedSignInPage(page);
    });
}

void GoogleCalendarService::parseAnswersOn(WorkQueue& queue) { requests_.parseOn(queue, clock_); }

GoogleCalendarService::~GoogleCalendarService() = default;

// Writes the whole list, so call it after accounts_ has changed.
void GoogleCalendarService::saveAccounts() {
    storeValue(defaults_, stored::calendarAccounts,
               std::optional<QString>(QString::fromUtf8(encodeCalendarAccounts(accounts_))));
}

// The offset is announced before the events are swapped: a slot on weekOffsetChanged still sees
// the former week's events.
void GoogleCalendarService::setWeekOffset(int offset) {
    if (offset == weekOffset_) return;
    weekOffset_ = offset;
    emit weekOffsetChanged(offset);
    showCachedWeek();
}

void GoogleCalendarService::setTimeZoneID(const QString& identifier) {
    if (identifier == timeZoneID_) return;
    timeZoneID_ = identifier;
    storeValue(defaults_, stored::calendarTimeZone, std::optional<QString>(identifier));
    // Cached weeks are keyed by their start in the old zone, and their all-day events begin at its
    // midnight, so none can be reused.
    weekCache_.clear();
    // Remembered so that the loss of the time is announced only if there was one. The new zone and
    // the cleared time are both in place before either signal goes out.
    const bool hadTime = lastUpdated_.has_value();
    lastUpdated_.reset();
    emit timeZoneIDChanged(identifier);
    if (hadTime) emit lastUpdatedChanged();
    clock_.post(this, [this] { runRefresh(); });
}

void GoogleCalendarService::setViewMode(CalendarViewMode mode) {
    // Stored before the comparison, so picking the mode already shown still records it as the
    // user's choice.
    storeValue(defaults_, stored::calendarViewMode, std::optional<QString>(viewModeRawValue(mode)));
    if (mode == viewMode_) return;
    viewMode_ = mode;
    emit viewModeChanged(mode);
}

void GoogleCalendarService::setSecondaryTimeZoneID(const QString& identifier) {
    storeValue(defaults_, stored::calendarSecondaryTimeZone, std::optional<QString>(identifier));
    if (identifier == secondaryTimeZoneID_) return;
    secondaryTimeZoneID_ = identifier;
    emit secondaryTimeZoneIDChanged(identifier);
}

bool GoogleCalendarService::isSignInConfigured() const { return auth_->isConfigured(); }

// Compares with the value last announced, so a changed secret that leaves the answer the same
// sends no signal.
void GoogleCalendarService::updateSignInConfigured() {
    const bool configured = auth_->isConfigured();
    if (configured == signInConfigured_) return;
    signInConfigured_ = configured;
    emit signInConfiguredChanged(configured);
}

void GoogleCalendarService::setEventsAndTime(const QList<CalendarEvent>& events,
                                             const std::optional<QDateTime>& at) {
    // Both comparisons come before the assignments, and both values are stored before either
    // signal, so a slot never sees new events with an old time. Callers may pass events_ itself.
    const bool eventsDiffer = events != events_;
    const bool timeDiffers = at != lastUpdated_;
    events_ = events;
    lastUpdated_ = at;
    if (eventsDiffer) emit eventsChanged();
    if (timeDiffers) emit lastUpdatedChanged();
}

void GoogleCalendarService::setCalendars(const QMap<QString, QList<CalendarInfo>>& calendars) {
    publish<CalendarService>(*this, calendars_, calendars, &CalendarService::calendarsChanged);
}

void GoogleCalendarService::setLoading(bool loading) {
    if (loading == isLoading_) return;
    isLoading_ = loading;
    emit isLoadingChanged(loading);
}

void GoogleCalendarService::setError(const std::optional<QString>& message) {
    publish<CalendarService>(*this, errorMessage_, message, &CalendarService::errorMessageChanged);
}

void GoogleCalendarService::setReconnect(const QSet<QString>& emails) {
    publish<CalendarService>(*this, needsReconnect_, emails, &CalendarService::needsReconnectChanged);
}

// The flag falls first, then the page is cleared, and only then is the change announced, so
// listeners find no leftover page.
void GoogleCalendarService::setSigningIn(bool signingIn) {
    if (signingIn == isSigningIn_) return;
    isSigningIn_ = signingIn;
    // The page to open by hand belongs to the sign-in that waited for it.
    if (!signingIn) setUnopenedSignInPage(std::nullopt);
    emit isSigningInChanged(signingIn);
}

void GoogleCalendarService::setUnopenedSignInPage(const std::optional<QUrl>& page) {
    publish<CalendarService>(*this, unopenedSignInPage_, page, &CalendarService::unopenedSignInPageChanged);
}

void GoogleCalendarService::showCachedWeek() {
    const auto cached = weekCache_.constFind(visibleWeek().start.toMSecsSinceEpoch());
    // A cached week brings back the time it was read, and an unknown one clears it.
    // refreshIfStale() decides by that time, so it has to come last: a week read 20 seconds ago is
    // just shown, an unknown one is fetched.
    if (cached != weekCache_.constEnd())
        setEventsAndTime(cached->events, cached->at);
    else
        setEventsAndTime({}, std::nullopt);
    refreshIfStale();
}

void GoogleCalendarService::refreshIfStale() {
    // Nothing is queued behind a running refresh; finishRefresh() comes back here through
    // showCachedWeek() if the week has moved meanwhile.
    if (accounts_.isEmpty() || isLoading_) return;
    // 59,999 ms after the last read still counts as fresh, 60,000 ms does not. Without a time the
    // week is stale.
    if (lastUpdated_ && lastUpdated_->msecsTo(clock_.now()) < qint64(staleSeconds * 1000)) return;
    clock_.post(this, [this] { runRefresh(); });
}

void GoogleCalendarService::signIn() {
    if (isSigningIn_) return;
    // Set before the work is posted, so a second call in between returns at the check above.
    setSigningIn(true);
    setError(std::nullopt);
    clock_.post(this, [this] {
        auth_->signIn(this, [this](GoogleResult<QString> outcome) {
            if (const auto* error = std::get_if<GoogleRequestError>(&outcome)) {
                const bool cancelled =
                    error->google && error->google->kind == GoogleAuthError::Kind::cancelled;
                // A sign-in the user cancelled ends without a message.
                if (!cancelled) setError(error->errorDescription());
                setSigningIn(false);
                return;
            }
            const QString email = std::get<QString>(outcome);
            // Signing in again with a known email keeps that account and its hidden calendars; a
            // new one starts with none hidden.
            if (std::none_of(accounts_.cbegin(), accounts_.cend(),
                             [&](const CalendarAccount& a) { return a.email == email; })) {
                accounts_.append({email, {}});
                saveAccounts();
                emit accountsChanged(accounts_.size());
            }
            QSet<QString> reconnect = needsReconnect_;
            reconnect.remove(email);
            setReconnect(reconnect);
            // The sign-in counts as running until the events have been read. If a refresh is
            // already under way, the callback comes at once and ends it then.
            runRefresh([this] { setSigningIn(false); });
        });
    });
}

void GoogleCalendarService::cancelSignIn() { auth_->cancelSignIn(); }

void GoogleCalendarService::dropEventsOf(const std::function<bool(const CalendarEvent&)>& dropped) {
    // Works on a copy, because setEventsAndTime() has to compare with the old list to know whether
    // to signal. The time stays, as dropping events is not a new read.
    QList<CalendarEvent> kept = events_;
    kept.removeIf(dropped);
    setEventsAndTime(kept, lastUpdated_);
    // Every cached week forgets them too, so paging back shows none of them.
    for (CachedWeek& week : weekCache_) week.events.removeIf(dropped);
}

// The calendars, shown events, cached weeks and reconnect mark all go before the list is saved and
// announced, so a slot on accountsChanged finds nothing left of the account. An unknown email
// sends no accountsChanged.
void GoogleCalendarService::removeAccount(const QString& email) {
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
    }
}

// Despite the name, true shows the calendar and false hides it. An unknown email changes and
// stores nothing.
void GoogleCalendarService::setCalendarHidden(const QString& calendarID, const QString& email, bool visible) {
    const auto account = std::find_if(accounts_.begin(), accounts_.end(),
                                      [&](const CalendarAccount& a) { return a.email == email; });
    if (account == accounts_.end()) return;
    const QSet<QString> hiddenBefore = account->hiddenCalendarIDs;
    if (visible) {
        account->hiddenCalendarIDs.remove(calendarID);
    } else {
        account->hiddenCalendarIDs.insert(calendarID);
        // Relies on event ids starting with the email and the calendar id. The closing slash keeps
        // hiding "work" from also dropping the events of "work2".
        const QString prefix = email + u'/' + calendarID + u'/';
        dropEventsOf([&](const CalendarEvent& event) { return event.id.startsWith(prefix); });
    }
    const bool hiddenChanged = account->hiddenCalendarIDs != hiddenBefore;
    saveAccounts();
    if (hiddenChanged) emit accountsChanged(accounts_.size());
    // Hiding removed the events from the cached weeks too, so a calendar shown again needs a read
    // to get them back.
    clock_.post(this, [this] { runRefresh(); });
}

void GoogleCalendarService::prefetchBrowserProfiles() {
    if (!browser_.profiles || !browser_.readQueue) return;
    // The task holds this pointer and not the service, so the profiles must live until the queue
    // has run it.
    ChromeProfiles* profiles = browser_.profiles;
    // The list is kept for ten minutes; reading it here spares the main thread.
    browser_.readQueue->post([profiles] { (void)profiles->profiles(); });
}

std::optional<QString> GoogleCalendarService::browserProfileName(const QString& email) const {
    if (!browser_.profiles) return std::nullopt;
    const std::optional<ChromeProfiles::Profile> profile = browser_.profiles->profile(email);
    if (!profile) return std::nullopt;
    return profile->name;
}

}  // namespace stashwell
