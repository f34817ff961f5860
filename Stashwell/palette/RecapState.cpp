/*
 * Builds the weekly recap, decides whether its banner shows, and applies what the user does with
 * the suggestions. The stored key of the last week seen drives the banner: refreshBanner compares
 * it with the current week, and markSeen writes it. Changes to the recap go through setRecap and
 * changes to the banner through setBannerVisible, which assign first and then signal, so a
 * listener reads the new value.
 */
#include "palette/RecapState.h"

#include <QSet>

#include "MarrowdeckCore/Common/UUID.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/HistoryDate.h"
#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "palette/ItemInfo.h"
#include "palette/PaletteText.h"
#include "platform/Clock.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

namespace {

using UsedItems = std::vector<WeeklyRecap::UsedItem>;

// A recap is a nicety: a list the history cannot give is left empty.
template <class Read>
UsedItems readOrEmpty(const char* what, Read read) {
    // Each list is read under its own guard, so one failed read leaves the other list and the time
    // saved in place.
    try {
        return read();
    } catch (const std::exception& error) {
        logWarning(logPalette, QStringLiteral("could not read the recap's ") + QLatin1String(what) +
                                   QStringLiteral(": ") + QString::fromUtf8(error.what()));
        return {};
    }
}

}  // namespace

RecapState::RecapState(marrowdeck::HistoryRepository& repository, TimeSavedTracker& timeSaved,
                       Preferences& preferences, Clock& clock, QObject* parent)
    : QObject(parent),
      repository_(repository),
      timeSaved_(timeSaved),
      preferences_(preferences),
      clock_(clock) {}

QString RecapState::weekKey(const QDateTime& date) {
    const QDate day = date.toLocalTime().date();
    if (!day.isValid()) return day.toString(Qt::ISODate);
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. Wednesday 2026-12-16 goes back 2 days and
    // Sunday 2026-12-20 goes back 6, both to 2026-12-14.
    return day.addDays(1 - day.dayOfWeek()).toString(Qt::ISODate);
}

WeeklyRecap RecapState::build(const QDateTime& date) const {
    WeeklyRecap recap;
    recap.counts = timeSaved_.recentCounts(recapDays, date.toLocalTime().date());
    recap.seconds = TimeSavedTracker::weightedSeconds(recap.counts);

    std::set<std::string> dismissed;
    for (const QString& id : storedValue(preferences_.defaults(), stored::recapDismissedSuggestions))
        dismissed.insert(id.toStdString());
    // Must come before the most used items, which are filtered against this list.
    recap.suggestions = readOrEmpty("suggestions", [&] {
        return repository_.worthSavingItems(suggestionMinimumUses, dismissed, listLength);
    });

    const QDateTime start = date.addDays(-recapDays);
    const UsedItems used = readOrEmpty("most used items", [&] {
        // If the start cannot be represented, the date itself is used in its place.
        return repository_.mostUsedItems(historyDate(start.isValid() ? start : date), mostUsedFetched);
    });
    for (const WeeklyRecap::UsedItem& item : used) {
        if (recap.mostUsed.size() >= listLength) break;
        // An item appears in one list only: with A to F fetched and A, C and E suggested, B, D and
        // F remain.
        const bool suggested =
            std::any_of(recap.suggestions.begin(), recap.suggestions.end(),
                        [&](const auto& suggestion) { return suggestion.id() == item.id(); });
        if (!suggested) recap.mostUsed.push_back(item);
    }
    return recap;
}

void RecapState::refreshBanner(const QDateTime& date) {
    // Switched off, the banner hides but the stored week stays untouched.
    if (!preferences_.get(pref::weeklyRecap)) {
        setBannerVisible(false);
        return;
    }
    const QString week = weekKey(date);
    const std::optional<QString> seen = storedValue(preferences_.defaults(), stored::recapLastWeekSeen);
    if (!seen) {
        // The first week of use has nothing to look back on.
        storeValue(preferences_.defaults(), stored::recapLastWeekSeen, std::optional<QString>(week));
        setBannerVisible(false);
        return;
    }
    // Only equality counts, so any other stored week, even a later one, leads to a new recap.
    if (*seen == week) {
        setBannerVisible(false);
        return;
    }
    WeeklyRecap recap = build(date);
    // Either reason is enough: 45 seconds with one suggestion shows the banner, 45 seconds with
    // none does not. The week is not marked as seen here, so later refreshes build the recap again
    // until open or markSeen runs.
    const bool worthIt = recap.seconds >= bannerMinimumSeconds || !recap.suggestions.empty();
    setRecap(std::move(recap));
    setBannerVisible(worthIt);
}

void RecapState::open() {
    // Set before the signal, so whoever opens the overlay finds the new recap.
    setRecap(build(clock_.now()));
    emit openRequested();
    markSeen();
}

void RecapState::markSeen() {
    storeValue(preferences_.defaults(), stored::recapLastWeekSeen,
               std::optional<QString>(weekKey(clock_.now())));
    setBannerVisible(false);
}

void RecapState::close() { emit closeRequested(); }

void RecapState::saveSuggestion(const WeeklyRecap::UsedItem& suggestion) {
    if (!suggestion.item.text) return;
    const QString value = paletteText::trimmedWhitespace(QString::fromStdString(*suggestion.item.text));
    if (value.isEmpty()) return;
    // On failure the recap stays as it was, so the suggestion does not show as saved.
    if (!storeSavedValue(value.toStdString())) {
        emit saveFailed(QStringLiteral("Couldn't save this text"));
        return;
    }
    if (!recap_) return;
    // Works on a copy because setRecap compares it with recap_; a change made in place would look
    // like no change and send no signal.
    WeeklyRecap recap = *recap_;
    recap.savedIDs.insert(suggestion.id());
    setRecap(std::move(recap));
}

bool RecapState::storeSavedValue(const std::string& value) {
    try {
        // A value already present counts as success, so saving a suggestion twice adds no second
        // copy.
        if (repository_.hasSavedValue(value)) return true;
    } catch (const std::exception& error) {
        // Not known to be saved: saving it again at worst keeps it twice.
        logWarning(logPalette,
                   QStringLiteral("could not look for a saved value: ") + QString::fromUtf8(error.what()));
    }
    const marrowdeck::SavedItem item(marrowdeck::makeUUID(), marrowdeck::detectSavedKind(value),
                                     std::string(), value, std::nullopt, historyDate(clock_.now()),
                                     std::nullopt, 0);
    try {
        repository_.addSavedItem(item);
    } catch (const std::exception& error) {
        logWarning(logPalette,
                   QStringLiteral("could not save a recap suggestion: ") + QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

void RecapState::dismissSuggestion(const QString& itemID) {
    QStringList dismissed = storedValue(preferences_.defaults(), stored::recapDismissedSuggestions);
    dismissed.append(itemID);
    // New entries go to the end, so the oldest are cut from the front: with 201 entries, mid(1)
    // drops the first.
    if (dismissed.size() > maxDismissed) dismissed = dismissed.mid(dismissed.size() - maxDismissed);
    storeValue(preferences_.defaults(), stored::recapDismissedSuggestions, dismissed);
    if (!recap_) return;
    WeeklyRecap recap = *recap_;
    // Only the suggestions shrink now. A later build may list the item among the most used, since
    // it is no longer filtered out there.
    std::erase_if(recap.suggestions,
                  [&](const WeeklyRecap::UsedItem& item) { return item.id() == itemID.toStdString(); });
    setRecap(std::move(recap));
}

QString RecapState::shownText(const marrowdeck::ClipboardItem& item) { return displayTitle(item); }

void RecapState::setRecap(std::optional<WeeklyRecap> recap) {
    if (recap_ == recap) return;
    recap_ = std::move(recap);
    emit recapChanged();
}

void RecapState::setBannerVisible(bool visible) {
    if (bannerVisible_ == visible) return;
    bannerVisible_ = visible;
    emit bannerVisibleChanged();
}

}  // namespace stashwell
