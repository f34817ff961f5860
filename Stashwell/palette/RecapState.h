#pragma once
// The weekly recap's state in the palette: the recap of the last seven days
// and whether its banner shows, with what the user does with them (open the
// recap, put it off until next week, save or dismiss a suggestion). Each
// value has its own change signal, which fires only when the value changed.
//
// Once per calendar week (weeks start on Monday, in the local time zone) the
// banner offers the recap when the week saved a minute or more or has a text
// worth saving; the first week of use only notes the week. The overlay that
// shows the recap belongs to the palette model, which this object asks to
// show and close it. History reads that fail give empty lists and are logged;
// a suggestion shows as saved only once its value is among the saved items.
// Main thread only.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

#include "services/WeeklyRecap.h"

namespace marrowdeck {
class HistoryRepository;
struct ClipboardItem;
}  // namespace marrowdeck

namespace stashwell {

class Clock;
class Preferences;
class TimeSavedTracker;

class RecapState : public QObject {
    Q_OBJECT

public:
    static constexpr int recapDays = 7;
    static constexpr int listLength = 3;
    // Most-used items fetched, so that three remain once the suggestions
    // among them are left out.
    static constexpr int mostUsedFetched = 6;
    static constexpr int suggestionMinimumUses = 5;
    static constexpr qsizetype maxDismissed = 200;
    // A week that saved less than this, with nothing worth saving, is not offered.
    static constexpr double bannerMinimumSeconds = 60;

    RecapState(marrowdeck::HistoryRepository& repository, TimeSavedTracker& timeSaved,
               Preferences& preferences, Clock& clock, QObject* parent = nullptr);

    const std::optional<WeeklyRecap>& recap() const { return recap_; }
    bool bannerVisible() const { return bannerVisible_; }

    // "2026-12-14": the Monday that starts the local week of `date`.
    static QString weekKey(const QDateTime& date);
    // The recap of the seven days that end with `date`.
    WeeklyRecap build(const QDateTime& date) const;
    // Decides at a showing of the palette whether the banner shows.
    void refreshBanner(const QDateTime& date);
    // Builds the recap for now, puts the banner away for the week and asks
    // for the recap's overlay (openRequested).
    void open();
    // The banner goes until next week.
    void markSeen();
    // Asks for the overlay to close (closeRequested); the recap stays.
    void close();
    void saveSuggestion(const WeeklyRecap::UsedItem& suggestion);
    // Never suggests the item again.
    void dismissSuggestion(const QString& itemID);

    // The one line the recap shows for an item: what the palette's list
    // shows for it, so that a suggestion reads as the item it would save.
    static QString shownText(const marrowdeck::ClipboardItem& item);

signals:
    void recapChanged();
    void bannerVisibleChanged();
    void openRequested();
    void closeRequested();
    // A save the user asked for failed; the text says so.
    void saveFailed(const QString& message);

private:
    void setRecap(std::optional<WeeklyRecap> recap);
    void setBannerVisible(bool visible);
    // Whether the value is among the saved items once this returns.
    bool storeSavedValue(const std::string& value);

    marrowdeck::HistoryRepository& repository_;
    TimeSavedTracker& timeSaved_;
    Preferences& preferences_;
    Clock& clock_;
    std::optional<WeeklyRecap> recap_;
    bool bannerVisible_ = false;
};

}  // namespace stashwell
