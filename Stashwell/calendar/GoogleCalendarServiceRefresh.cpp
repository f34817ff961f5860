// Reading Google Calendar: the refresh of the visible week over every
// account, the merge of their events, and the look-ahead read of the coming
// meetings.
#include <algorithm>

#include <QPointer>

#include "calendar/GoogleCalendarService.h"
#include "foundation/Log.h"
#include "platform/Clock.h"

namespace stashwell {

namespace {

// Failures of the network or the JSON reader carry no Google error, so they never ask the user to
// reconnect.
bool asksToReconnect(const GoogleRequestError& error) {
    return error.google && error.google->kind == GoogleAuthError::Kind::needsReconnect;
}

// Events with the same title, start and meeting link count as one, whichever account they came
// from; the end is not compared. The start is in seconds, with enough digits to keep milliseconds
// apart: 1777878000500 ms becomes 1777878000.5.
QString duplicateKey(const CalendarEvent& event) {
    return event.title + u'|' + QString::number(double(event.start.toMSecsSinceEpoch()) / 1000.0, 'g', 17) +
           u'|' + (event.meeting ? event.meeting->url.toString(QUrl::FullyEncoded) : QString());
}

// Waits for a fixed number of results and hands them over in start order.
template <typename T>
struct Gather {
    // The count must be above zero: the callback runs from take(), so with nothing to wait for it
    // would never come.
    explicit Gather(qsizetype count, std::function<void(QList<T>)> done)
        : results(count), remaining(count), done(std::move(done)) {}
    // Call it exactly once for each index, in whatever order the answers arrive. A second call for
    // one index would finish the wait with another result still at its default.
    void take(qsizetype index, T result) {
        results[index] = std::move(result);
        if (--remaining == 0) done(std::move(results));
    }
    QList<T> results;
    qsizetype remaining;
    std::function<void(QList<T>)> done;
};

}  // namespace

// One run of refresh(): the week and accounts it began with, and what the
// accounts gave.
struct GoogleCalendarService::RefreshRun {
    Week week;
    QTimeZone zone;
    // A copy, so an index still means the same account when accounts are added or removed during
    // the run.
    QList<CalendarAccount> accounts;
    QList<std::optional<AccountResult>> results;  // none: the token failed
    QSet<QString> reconnect;
    // Failed tokens and failed reads together, without those that ask to reconnect.
    int failures = 0;
    // Accounts whose token has come and whose read, including its retry, has not ended.
    qsizetype pending = 0;
    // Set once the last token was answered. The run ends only when this is set and nothing is
    // pending; either alone can hold while accounts are still to come.
    bool tokensDone = false;
    std::function<void()> done;
};

void GoogleCalendarService::refresh(std::function<void()> done) { runRefresh(std::move(done)); }

// With no accounts, or during another refresh, nothing is read but the callback still runs, so a
// caller waiting for it is not left hanging.
void GoogleCalendarService::runRefresh(std::function<void()> done) {
    if (accounts_.isEmpty() || isLoading_) {
        if (done) done();
        return;
    }
    setLoading(true);
    auto run = std::make_shared<RefreshRun>();
    run->week = visibleWeek();
    run->zone = timeZone();
    run->accounts = accounts_;
    run->results.resize(accounts_.size());
    run->done = std::move(done);

    // Tokens are asked for one account after another; each account is read
    // as soon as its token is there, beside the later token requests.
    // The step holds itself only weakly; each pending answer holds it.
    auto first = std::make_shared<std::function<void(qsizetype)>>();
    *first = [this, run, weakNext = std::weak_ptr(first)](qsizetype index) {
        // Succeeds because whoever calls the step holds it strongly: the local pointer for the
        // first account, the token callback's copy for later ones. A strong capture here would
        // make the step own itself and never be freed.
        const auto next = weakNext.lock();
        if (index == run->accounts.size()) {
            run->tokensDone = true;
            // Nothing is pending if every token failed or the reads were quicker than the last
            // token; no later answer would then end the run.
            if (run->pending == 0) finishRefresh(run);
            return;
        }
        const CalendarAccount& account = run->accounts[index];
        auth_->accessToken(account.email, this, [this, run, next, index](GoogleResult<QString> token) {
            const CalendarAccount& account = run->accounts[index];
            if (const auto* error = std::get_if<GoogleRequestError>(&token)) {
                if (asksToReconnect(*error)) {
                    // The account's result stays empty, which tells finishRefresh() that this
                    // failure is already counted.
                    run->reconnect.insert(account.email);
                } else {
                    ++run->failures;
                    logWarning(logCalendar,
                               QStringLiteral("couldn't get a token: ") + error->errorDescription());
                }
                (*next)(index + 1);
                return;
            }
            // Counted before the read starts and before the next step, which could otherwise reach
            // the end, see nothing pending and finish too early.
            ++run->pending;
            fetchAccount(account.email, std::get<QString>(token), account.hiddenCalendarIDs, run->week,
                         [this, run, index](AccountResult result) {
                             const CalendarAccount& account = run->accounts[index];
                             if (const auto* error = std::get_if<GoogleRequestError>(&result);
                                 error && asksToReconnect(*error)) {
                                 // Google may have refused a token it had not yet let
                                 // expire: one fresh token is tried before asking the
                                 // user to connect again.
                                 auth_->dropAccessToken(account.email);
                                 // The account remains pending through the retry. Retrying is
                                 // switched off, so a second refusal is stored as the result and
                                 // marks the account for reconnecting.
                                 readAccount(account.email, account.hiddenCalendarIDs, run->week, false,
                                             [this, run, index](AccountResult retried, bool) {
                                                 run->results[index] = std::move(retried);
                                                 if (--run->pending == 0 && run->tokensDone)
                                                     finishRefresh(run);
                                             });
                                 return;
                             }
                             run->results[index] = std::move(result);
                             if (--run->pending == 0 && run->tokensDone) finishRefresh(run);
                         });
            (*next)(index + 1);
        });
    };
    (*first)(0);
}

// The callback gets the result and whether it was the token that failed. With mayRetry, a refused
// token is replaced once.
void GoogleCalendarService::readAccount(const QString& email, const QSet<QString>& hidden, const Week& range,
                                        bool mayRetry,
                                        std::function<void(AccountResult, bool tokenFailed)> done) {
    // The arguments are references that may be gone when the answer comes, so the closures copy
    // them.
    auth_->accessToken(email, this, [=, this](GoogleResult<QString> token) {
        if (auto* error = std::get_if<GoogleRequestError>(&token)) {
            done(*error, true);
            return;
        }
        fetchAccount(email, std::get<QString>(token), hidden, range, [=, this](AccountResult result) {
            if (const auto* error = std::get_if<GoogleRequestError>(&result);
                error && asksToReconnect(*error) && mayRetry) {
                // Dropped before asking again, or the refused token could be handed out once more.
                auth_->dropAccessToken(email);
                readAccount(email, hidden, range, false, done);
                return;
            }
            done(std::move(result), false);
        });
    });
}

void GoogleCalendarService::finishRefresh(const std::shared_ptr<RefreshRun>& run) {
    QList<CalendarEvent> collected;
    // Starts from the known calendars, so an account that failed this time keeps its earlier list.
    QMap<QString, QList<CalendarInfo>> calendars = calendars_;
    qsizetype delivered = 0;
    for (qsizetype i = 0; i < run->results.size(); ++i) {
        // Its token failed and was dealt with when it was asked for; counting it here would count
        // it twice.
        if (!run->results[i]) continue;
        const QString& email = run->accounts[i].email;
        if (const auto* error = std::get_if<GoogleRequestError>(&*run->results[i])) {
            if (asksToReconnect(*error)) {
                run->reconnect.insert(email);
            } else {
                ++run->failures;
                logWarning(logCalendar,
                           QStringLiteral("couldn't load an account: ") + error->errorDescription());
            }
            continue;
        }
        const auto& [listed, events] = std::get<0>(*run->results[i]);
        ++delivered;
        calendars.insert(email, listed);
        collected.append(events);
    }
    setCalendars(calendars);

    QHash<QString, int> order;
    for (int i = 0; i < accounts_.size(); ++i) order.insert(accounts_[i].email, i);
    // Equal starts go by the account's place in the list, and the stable sort keeps the order of
    // calendars within an account. The merge below depends on this: of an event at 9:00 in the
    // first and third account, the first's comes first and is the one kept.
    std::stable_sort(collected.begin(), collected.end(), [&](const CalendarEvent& a, const CalendarEvent& b) {
        if (a.start != b.start) return a.start < b.start;
        return order.value(a.account, 0) < order.value(b.account, 0);
    });
    QSet<QString> seen;
    QList<CalendarEvent> merged;
    for (const CalendarEvent& event : collected) {
        const QString key = duplicateKey(event);
        if (seen.contains(key)) continue;  // the copy of the account listed first stays
        seen.insert(key);
        merged.append(event);
    }

    const QDateTime now = clock_.now();
    // Compared by the start of the week, which moves with both the offset and the zone.
    const bool weekStill = visibleWeek().start == run->week.start;
    setReconnect(run->reconnect);
    if (run->failures > 0 && delivered == 0) {
        // Nothing could be read: the week keeps what it showed, and says why.
        setError(unreachableMessage);
        // Stamped with the current time, so the next stale check waits its full 60 seconds. The
        // cache is left as it was.
        if (weekStill) setEventsAndTime(events_, now);
    } else {
        // An account that failed beside others that gave events is only logged; the message
        // appears when there is nothing to show. If accounts merely need reconnecting, there is no
        // message and needsReconnect() tells of them.
        setError(run->failures > 0 && collected.isEmpty() ? std::optional<QString>(unreachableMessage)
                                                          : std::nullopt);
        // Stored under the week the run began with, even if the user has left it, so paging back
        // finds it.
        weekCache_.insert(run->week.start.toMSecsSinceEpoch(), {merged, now});
        if (weekStill) setEventsAndTime(merged, now);
    }
    // Must come before showCachedWeek(), since refreshIfStale() does nothing while a refresh is
    // marked as running.
    setLoading(false);
    // The user moved to another week or zone meanwhile: that one is shown
    // from the cache, and fetched now when it is not fresh.
    if (!weekStill) showCachedWeek();
    // Runs last, when the events, errors and loading state are all in place.
    if (run->done) run->done();
}

// Reads the calendar list first, then the events of the calendars that are not hidden, all at
// once. The callback gets every listed calendar, hidden ones too, so that they can still be
// offered for showing.
void GoogleCalendarService::fetchAccount(const QString& email, const QString& token,
                                         const QSet<QString>& hidden, const Week& range,
                                         std::function<void(AccountResult)> done) {
    // Taken once, so all calendars of this read place their all-day events in the same zone even
    // if the setting changes meanwhile.
    const QTimeZone zone = timeZone();
    requests_.fetchCalendarList(
        email, token, this,
        [this, token, hidden, range, zone, done = std::move(done)](GoogleResult<QList<CalendarInfo>> listed) {
            if (auto* error = std::get_if<GoogleRequestError>(&listed)) {
                done(*error);
                return;
            }
            const QList<CalendarInfo> calendars = std::get<QList<CalendarInfo>>(listed);
            QList<CalendarInfo> visible;
            for (const CalendarInfo& calendar : calendars)
                if (!hidden.contains(calendar.id) && !calendar.id.endsWith(holidaySuffix))
                    visible.append(calendar);
            // A gather over no calendars would never call back.
            if (visible.isEmpty()) {
                done(std::pair{calendars, QList<CalendarEvent>()});
                return;
            }
            using CalendarResult = GoogleResult<QList<CalendarEvent>>;
            auto gather = std::make_shared<Gather<CalendarResult>>(
                visible.size(), [calendars, done](QList<CalendarResult> results) {
                    QList<CalendarEvent> events;
                    for (const CalendarResult& result : results) {
                        if (const auto* error = std::get_if<GoogleRequestError>(&result)) {
                            // The calendars share one token, so a refusal for one gives up the
                            // whole account and lets the caller try a fresh token. Any other error
                            // costs only that calendar, and the account still counts as read.
                            if (asksToReconnect(*error)) {
                                done(*error);
                                return;
                            }
                            logWarning(logCalendar,
                                       QStringLiteral("skipped a calendar: ") + error->errorDescription());
                            continue;
                        }
                        events.append(std::get<QList<CalendarEvent>>(result));
                    }
                    done(std::pair{calendars, events});
                });
            // The index keeps the results in the order of the calendar list, whichever answer
            // comes first.
            for (qsizetype i = 0; i < visible.size(); ++i)
                requests_.fetchCalendarEvents(
                    visible[i], range.start, range.end, zone, token, this,
                    [gather, i](CalendarResult result) { gather->take(i, std::move(result)); });
        });
}

// Leaves the shown week, its cache and the error message alone. The events come account after
// account, neither merged nor sorted across them.
void GoogleCalendarService::upcomingEvents(double seconds, QObject* context,
                                           std::function<void(std::optional<QList<CalendarEvent>>)> done) {
    if (accounts_.isEmpty()) {
        // An empty list, not none: none means that there are accounts but not one could be read.
        done(QList<CalendarEvent>());
        return;
    }
    const QDateTime now = clock_.now();
    // Begins an hour back, so a meeting already under way is still found. With 1800 seconds at
    // 9:00 the range is 8:00 to 9:30.
    const Week range{now.addSecs(-3600), now.addMSecs(qint64(seconds * 1000))};
    struct Read {
        QList<CalendarAccount> accounts;
        QList<CalendarEvent> events;
        bool anyRead = false;
        QPointer<QObject> context;
        std::function<void(std::optional<QList<CalendarEvent>>)> done;
    };
    auto read = std::make_shared<Read>(Read{accounts_, {}, false, context, std::move(done)});
    // Accounts are read one after another; a failing one is skipped quietly.
    auto first = std::make_shared<std::function<void(qsizetype)>>();
    *first = [this, read, range, weakNext = std::weak_ptr(first)](qsizetype index) {
        const auto next = weakNext.lock();
        if (index == read->accounts.size()) {
            // One account that was read is enough for a list, even an empty one. If the context is
            // gone, the callback is not called.
            if (read->context) read->done(read->anyRead ? std::optional(read->events) : std::nullopt);
            return;
        }
        const CalendarAccount& account = read->accounts[index];
        // Retrying is allowed here, so a token refused early gets one fresh try before the account
        // is skipped.
        readAccount(account.email, account.hiddenCalendarIDs, range, true,
                    [read, next, index](AccountResult result, bool) {
                        if (const auto* found = std::get_if<0>(&result)) {
                            read->events.append(found->second);
                            read->anyRead = true;
                        }
                        (*next)(index + 1);
                    });
    };
    (*first)(0);
}

}  // namespace stashwell
