// The reminders scope: the search field doubles as the entry line, the
// arrows move the selection, Return or Space completes, Ctrl+E renames in
// place, Ctrl+Delete deletes after a confirmation.
#include "foundation/HistoryDate.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteText.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

using Access = RemindersService::Access;

std::optional<RemindersService::Item> PaletteModel::selectedReminder() const {
    if (!selectedReminderID_) return std::nullopt;
    for (const auto& item : reminders_.items())
        if (item.id == *selectedReminderID_) return item;
    return std::nullopt;
}

void PaletteModel::ensureReminderSelection() {
    if (selectedReminder()) return;
    const QList<RemindersService::Item>& items = reminders_.items();
    std::optional<QString> chosen;
    for (const auto& item : items) {
        if (!item.isDone) {
            chosen = item.id;
            break;
        }
    }
    if (!chosen && !items.isEmpty()) chosen = items.first().id;
    selectReminder(chosen);
}

void PaletteModel::addReminderFromQuery() {
    const QString title = paletteText::trimmedWhitespace(query());
    if (title.isEmpty()) return;
    const std::optional<QString> id = reminders_.add(title);
    if (!id) return;  // no access, no list, or the store refused (the service reports it)
    timeSaved_.record(TimeSavedTracker::Event::reminder, historyDate(now()));
    setQuery(QString());
    selectReminder(id);
}

void PaletteModel::toggleReminderDone(const QString& id) { reminders_.toggleDone(id); }

void PaletteModel::beginReminderEdit(const QString& id) {
    for (const auto& item : reminders_.items()) {
        if (item.id != id) continue;
        selectReminder(id);
        setReminderEditText(item.title);
        publish(editingReminderID_, std::optional<QString>(id), &PaletteModel::editingReminderIDChanged);
        return;
    }
}

void PaletteModel::commitReminderEdit() {
    if (editingReminderID_) reminders_.rename(*editingReminderID_, reminderEditText_);
    publish(editingReminderID_, std::optional<QString>(), &PaletteModel::editingReminderIDChanged);
    bumpSearchFocus();
}

void PaletteModel::confirmDeleteReminder(const QString& id) {
    for (const auto& item : reminders_.items()) {
        if (item.id != id) continue;
        QPointer<PaletteModel> self(this);
        setOverlay(PaletteOverlay::confirmation(
            ConfirmRequest(QStringLiteral("Delete “") + item.title + QStringLiteral("”?"),
                           QStringLiteral("It's also removed from the Reminders app on all your devices."),
                           QStringLiteral("Delete"), [self, id] {
                               if (!self) return;
                               self->reminders_.remove(id);
                               self->showToast(QStringLiteral("Reminder deleted"));
                           })));
        return;
    }
}

void PaletteModel::moveReminderSelection(int step) {
    const QList<RemindersService::Item>& items = reminders_.items();
    if (items.isEmpty()) return;
    int position = -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (selectedReminderID_ && items[i].id == *selectedReminderID_) position = int(i);
    const int to = int(std::clamp<qint64>(qint64(position) + step, 0, items.size() - 1));
    selectReminder(items[to].id);
}

PaletteModel::KeyAnswer PaletteModel::handleReminderKey(const PaletteKeyEvent& event) {
    const bool isReturn = event.key == PaletteKey::returnKey;
    if (event.command &&
        (event.chars == u"v" || event.chars == u"x" || event.chars == u"a" || event.chars == u"z"))
        return KeyAnswer::notHandled;
    if (editingReminderID_) {
        if (isReturn) {
            commitReminderEdit();
            return KeyAnswer::handled;
        }
        if (event.key == PaletteKey::escape) {
            publish(editingReminderID_, std::optional<QString>(), &PaletteModel::editingReminderIDChanged);
            bumpSearchFocus();
            return KeyAnswer::handled;
        }
        return KeyAnswer::notHandled;
    }
    switch (reminders_.access()) {
        case Access::notDetermined:
            if (!isReturn) return KeyAnswer::undecided;
            reminders_.requestAccess();
            return KeyAnswer::handled;
        case Access::denied:
            if (!isReturn) return KeyAnswer::undecided;
            reminders_.openPrivacySettings();
            return KeyAnswer::handled;
        case Access::granted:
            break;
    }
    // Typed text counts only when it would add a reminder.
    const bool typed = !RemindersService::entryTitle(query()).isEmpty();
    const auto selected = selectedReminder();
    switch (event.key) {
        case PaletteKey::up:
            moveReminderSelection(event.command ? -10000 : -1);
            return KeyAnswer::handled;
        case PaletteKey::down:
            moveReminderSelection(event.command ? 10000 : 1);
            return KeyAnswer::handled;
        case PaletteKey::returnKey:
            if (typed) {
                addReminderFromQuery();
            } else if (selected) {
                selectReminder(selected->id);
                toggleReminderDone(selected->id);
            }
            return KeyAnswer::handled;
        case PaletteKey::space:
            if (typed || !selected) return KeyAnswer::undecided;
            selectReminder(selected->id);
            toggleReminderDone(selected->id);
            return KeyAnswer::handled;
        case PaletteKey::deleteKey:
            if (!event.command || !selected) return KeyAnswer::undecided;
            confirmDeleteReminder(selected->id);
            return KeyAnswer::handled;
        default:
            break;
    }
    if (event.command && event.chars == u"e" && selected) {
        beginReminderEdit(selected->id);
        return KeyAnswer::handled;
    }
    if (event.command && event.chars == u"n") {
        setQuery(QString());
        bumpSearchFocus();
        return KeyAnswer::handled;
    }
    return KeyAnswer::undecided;
}

}  // namespace stashwell
