// What the reminders tab asks of the palette model.
#include "foundation/HistoryDate.h"
#include "palette/PaletteForReminders.h"
#include "palette/PaletteModel.h"
#include "platform/Clock.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

const QString& PaletteForReminders::query() const { return model_.search().query(); }

void PaletteForReminders::clearQuery() { model_.search().setQuery(QString()); }

void PaletteForReminders::focusSearchField() { model_.bumpSearchFocus(); }

void PaletteForReminders::confirm(ConfirmRequest request) {
    model_.setOverlay(PaletteOverlay::confirmation(std::move(request)));
}

void PaletteForReminders::showToast(const QString& text) { model_.status().showToast(text); }

void PaletteForReminders::countReminderAdded() {
    timeSaved_.record(TimeSavedTracker::Event::reminder, historyDate(clock_.now()));
}

QDateTime PaletteForReminders::now() const { return clock_.now(); }

}  // namespace stashwell
