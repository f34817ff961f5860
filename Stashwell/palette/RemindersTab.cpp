/*
 * Holds the reminder selection and the rename in progress, and turns keys into calls on the
 * reminders service. Selection and rename are kept as ids and looked up in the service's current
 * list, so a reminder that has left the list is simply not found. A key passes through handleKey
 * in a fixed order: keys the text field keeps, then an open rename, then missing access, then the
 * list keys and shortcuts. Adding, renaming and completing act at once, while deleting waits for
 * the overlay's confirmation.
 */
#include "palette/RemindersTab.h"

#include <QPointer>

#include <algorithm>

#include "foundation/HistoryDate.h"
#include "palette/PaletteHost.h"
#include "palette/PaletteShortcuts.h"
#include "palette/PaletteStatus.h"
#include "palette/PaletteText.h"
#include "palette/SearchSession.h"
#include "platform/Clock.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

using Access = RemindersService::Access;

RemindersTab::RemindersTab(RemindersService& reminders, PaletteHost& palette, Clock& clock,
                           TimeSavedTracker& timeSaved, QObject* parent)
    : QObject(parent), reminders_(reminders), palette_(palette), clock_(clock), timeSaved_(timeSaved) {}

void RemindersTab::select(const std::optional<QString>& id) {
    if (selectedID_ == id) return;
    selectedID_ = id;
    emit selectedIDChanged();
}

std::optional<RemindersService::Item> RemindersTab::selectedReminder() const {
    if (!selectedID_) return std::nullopt;
    for (const auto& item : reminders_.items())
        if (item.id == *selectedID_) return item;
    return std::nullopt;
}

// With the selected reminder gone and a list of done A and open B, this picks B; if both are done
// it picks A. An empty list clears the selection.
void RemindersTab::ensureSelection() {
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
    select(chosen);
}

void RemindersTab::moveSelection(int step) {
    const QList<RemindersService::Item>& items = reminders_.items();
    // Needed before the clamp below, whose upper bound would be -1 for an empty list.
    if (items.isEmpty()) return;
    // Starting at -1 makes a step of 1 land on the first row when nothing is selected; a step of
    // -1 is clamped to that row too.
    int position = -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (selectedID_ && items[i].id == *selectedID_) position = int(i);
    // The sum is taken in 64 bits so that a large step cannot overflow: row 3 of 5 plus 10000 is
    // clamped to row 4.
    const int to = int(std::clamp<qint64>(qint64(position) + step, 0, items.size() - 1));
    select(items[to].id);
}

void RemindersTab::setEditText(const QString& text) {
    if (editText_ == text) return;
    editText_ = text;
    emit editTextChanged();
}

void RemindersTab::setEditingID(const std::optional<QString>& id) {
    if (editingID_ == id) return;
    editingID_ = id;
    emit editingIDChanged();
}

void RemindersTab::beginEdit(const QString& id) {
    for (const auto& item : reminders_.items()) {
        if (item.id != id) continue;
        select(id);
        // The text is set before the id, so a listener to editingIDChanged already finds the title
        // to edit.
        setEditText(item.title);
        setEditingID(id);
        return;
    }
}

void RemindersTab::commitEdit() {
    // Must run before the id is cleared, because the id names the reminder to rename.
    if (editingID_) reminders_.rename(*editingID_, editText_);
    setEditingID(std::nullopt);
    palette_.bumpSearchFocus();
}

void RemindersTab::cancelEdit() {
    setEditingID(std::nullopt);
    palette_.bumpSearchFocus();
}

// Unlike cancelEdit, this leaves the focus where it is.
void RemindersTab::dropEdit() { setEditingID(std::nullopt); }

void RemindersTab::addFromQuery() {
    const QString title = paletteText::trimmedWhitespace(palette_.search().query());
    if (title.isEmpty()) return;
    // The search text is cleared and the time saved recorded only after the add succeeds, so a
    // refused add keeps what was typed.
    const std::optional<QString> id = reminders_.add(title);
    if (!id) return;  // no access, no list, or the store refused (the service reports it)
    timeSaved_.record(TimeSavedTracker::Event::reminder, historyDate(clock_.now()));
    palette_.search().setQuery(QString());
    select(id);
}

void RemindersTab::activateEntry() {
    // Uses the same test as handleKey, so a click and Return agree on whether there is something
    // to add.
    if (RemindersService::entryTitle(palette_.search().query()).isEmpty())
        palette_.bumpSearchFocus();
    else
        addFromQuery();
}

void RemindersTab::toggleDone(const QString& id) { reminders_.toggleDone(id); }

void RemindersTab::confirmDelete(const QString& id) {
    for (const auto& item : reminders_.items()) {
        if (item.id != id) continue;
        // The confirmation can outlive the tab, so the callback checks this pointer before it
        // touches any member.
        QPointer<RemindersTab> self(this);
        palette_.setOverlay(PaletteOverlay::confirmation(ConfirmRequest(
            QStringLiteral("Delete “") + item.title + QStringLiteral("”?"),
            QStringLiteral("Its task file is removed from the reminders folder, so task apps and "
                           "sync tools that share the folder lose it too."),
            QStringLiteral("Delete"), [self, id] {
                if (!self) return;
                self->reminders_.remove(id);
                self->palette_.status().showToast(QStringLiteral("Reminder deleted"));
            })));
        return;
    }
}

bool RemindersTab::leavesKeyToField(const PaletteKeyEvent& event) const {
    if (event.command &&
        (event.chars == u"v" || event.chars == u"x" || event.chars == u"a" || event.chars == u"z"))
        return true;
    return editingID_ && event.key != PaletteKey::returnKey && event.key != PaletteKey::escape;
}

bool RemindersTab::handleKey(const PaletteKeyEvent& event) {
    if (leavesKeyToField(event)) return false;
    const bool isReturn = event.key == PaletteKey::returnKey;
    // Only Return and Escape get this far during a rename, as leavesKeyToField has let the other
    // keys go; anything but Return is therefore a cancel.
    if (editingID_) {
        isReturn ? commitEdit() : cancelEdit();
        return true;
    }
    // Without access, Return is the only key taken: it asks for access or opens the settings.
    // Other keys go on to the caller.
    switch (reminders_.access()) {
        case Access::notDetermined:
            if (!isReturn) return false;
            reminders_.requestAccess();
            return true;
        case Access::denied:
            if (!isReturn) return false;
            reminders_.openPrivacySettings();
            return true;
        case Access::granted:
            break;
    }
    // Typed text counts only when it would add a reminder.
    const bool typed = !RemindersService::entryTitle(palette_.search().query()).isEmpty();
    const auto selected = selectedReminder();
    switch (event.key) {
        case PaletteKey::up:
            // The large step relies on the clamp in moveSelection to stop at the end of the list:
            // with 40 reminders, down lands on row 39.
            moveSelection(event.command ? -10000 : -1);
            return true;
        case PaletteKey::down:
            moveSelection(event.command ? 10000 : 1);
            return true;
        case PaletteKey::returnKey:
            // Typed text wins over the selection, so Return adds a reminder rather than completing
            // the selected one. The key is taken even when there is nothing to do.
            if (typed) {
                addFromQuery();
            } else if (selected) {
                select(selected->id);
                toggleDone(selected->id);
            }
            return true;
        case PaletteKey::space:
            // Handing Space back while text is typed lets a new title contain spaces.
            if (typed || !selected) return false;
            select(selected->id);
            toggleDone(selected->id);
            return true;
        default:
            break;
    }
    if (isShortcut(event, PaletteShortcut::deleteRow)) {
        if (!selected) return false;
        confirmDelete(selected->id);
        return true;
    }
    // With no selection this falls through to the next check instead of returning.
    if (isShortcut(event, PaletteShortcut::editReminder) && selected) {
        beginEdit(selected->id);
        return true;
    }
    if (isShortcut(event, PaletteShortcut::newReminder)) {
        palette_.search().setQuery(QString());
        palette_.bumpSearchFocus();
        return true;
    }
    return false;
}

}  // namespace stashwell
