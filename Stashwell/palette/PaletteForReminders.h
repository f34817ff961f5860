#pragma once
// The palette model as the reminders tab sees it: the search text, the
// search field's focus, the confirmation card, the toast and the time saved.
#include "palette/RemindersTab.h"

namespace stashwell {

class Clock;
class PaletteModel;
class TimeSavedTracker;

class PaletteForReminders final : public RemindersTab::Palette {
public:
    PaletteForReminders(PaletteModel& model, Clock& clock, TimeSavedTracker& timeSaved)
        : model_(model), clock_(clock), timeSaved_(timeSaved) {}

    const QString& query() const override;
    void clearQuery() override;
    void focusSearchField() override;
    void confirm(ConfirmRequest request) override;
    void showToast(const QString& text) override;
    void countReminderAdded() override;
    QDateTime now() const override;

private:
    PaletteModel& model_;
    Clock& clock_;
    TimeSavedTracker& timeSaved_;
};

}  // namespace stashwell
