#pragma once
// The reminders tab's state and keys: which reminder is selected, which one
// is being renamed and the text of its rename field, each with its own
// change signal that fires only when the value changed. The search field
// doubles as the entry line, the arrows move the selection, Return or Space
// completes, Ctrl+E renames in place, Ctrl+Backspace deletes after a
// confirmation. The tab turns keys and clicks into calls of the reminders
// service, which does the store work and reports failures itself. The
// palette model owns it; the reminders view draws it. The search text is
// the entry line's. Main thread only.
#include <QObject>
#include <QString>

#include <optional>

#include "palette/ConfirmRequest.h"
#include "palette/PaletteKeyEvent.h"
#include "services/RemindersService.h"

namespace stashwell {

class Clock;
class PaletteHost;
class TimeSavedTracker;

class RemindersTab : public QObject {
    Q_OBJECT

public:
    // A reminder added from the keyboard counts as time saved, on the clock's day.
    RemindersTab(RemindersService& reminders, PaletteHost& palette, Clock& clock, TimeSavedTracker& timeSaved,
                 QObject* parent = nullptr);

    const std::optional<QString>& selectedID() const { return selectedID_; }
    void select(const std::optional<QString>& id);
    // The selected reminder among the service's items; none when it left.
    std::optional<RemindersService::Item> selectedReminder() const;
    // Keeps a listed reminder selected: the selected one while it is
    // listed, else the first open one, else the first one.
    void ensureSelection();
    void moveSelection(int step);

    const std::optional<QString>& editingID() const { return editingID_; }
    const QString& editText() const { return editText_; }
    void setEditText(const QString& text);
    void beginEdit(const QString& id);
    // Saves the rename (the service ignores an empty or unchanged title),
    // closes it and gives the search field the focus back.
    void commitEdit();
    // Closes the rename without saving and gives the search field the focus back.
    void cancelEdit();
    // Closes the rename without saving (the palette rebuilt the tab).
    void dropEdit();

    // Adds the search text as a reminder, empties the search field and
    // selects the new reminder; a blank text adds nothing.
    void addFromQuery();
    // The entry row was clicked: adds what is typed, or, with nothing that
    // would be added, gives the search field the focus.
    void activateEntry();
    void toggleDone(const QString& id);
    // Asks before the reminder is deleted.
    void confirmDelete(const QString& id);

    // The keys the focused field keeps while the tab shows: the clipboard
    // and undo keys, and every key but Return and Escape while a reminder
    // is renamed. Nobody else sees them.
    bool leavesKeyToField(const PaletteKeyEvent& event) const;
    // True when the tab took the key; the others go on to the list's keys.
    bool handleKey(const PaletteKeyEvent& event);

signals:
    void selectedIDChanged();
    void editingIDChanged();
    void editTextChanged();

private:
    void setEditingID(const std::optional<QString>& id);

    RemindersService& reminders_;
    PaletteHost& palette_;
    Clock& clock_;
    TimeSavedTracker& timeSaved_;
    std::optional<QString> selectedID_;
    std::optional<QString> editingID_;
    QString editText_;
};

}  // namespace stashwell
