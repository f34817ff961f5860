#pragma once
// The reminders tab's state and keys: which reminder is selected, which one
// is being renamed and the text of its rename field, each with its own
// change signal that fires only when the value changed. The search field
// doubles as the entry line, the arrows move the selection, Return or Space
// completes, Ctrl+E renames in place, Ctrl+Backspace deletes after a
// confirmation. The tab turns keys and clicks into calls of the reminders
// service, which does the store work and reports failures itself. The
// palette model owns it; the reminders view draws it. Main thread only.
#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

#include "palette/ConfirmRequest.h"
#include "palette/PaletteKeyEvent.h"
#include "services/RemindersService.h"

namespace stashwell {

class RemindersTab : public QObject {
    Q_OBJECT

public:
    // What the tab asks of the palette around it.
    class Palette {
    public:
        virtual ~Palette() = default;
        // The search text: the entry line of a new reminder.
        virtual const QString& query() const = 0;
        virtual void clearQuery() = 0;
        // Gives the keyboard focus back to the search field.
        virtual void focusSearchField() = 0;
        // Covers the palette with the confirmation card.
        virtual void confirm(ConfirmRequest request) = 0;
        virtual void showToast(const QString& text) = 0;
        // Counts a reminder added from the keyboard as time saved.
        virtual void countReminderAdded() = 0;
        // The time on the palette's clock.
        virtual QDateTime now() const = 0;
    };

    RemindersTab(RemindersService& reminders, Palette& palette, QObject* parent = nullptr);

    // The search text, as the entry row shows it; queryChanged follows it.
    const QString& query() const { return palette_.query(); }
    // The time on the palette's clock, which due dates are compared with.
    QDateTime now() const { return palette_.now(); }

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
    // Puts the keyboard focus in the entry line (the search field).
    void focusEntry() { palette_.focusSearchField(); }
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
    // The palette's search text changed (the entry line with it).
    void queryChanged();

private:
    void setEditingID(const std::optional<QString>& id);

    RemindersService& reminders_;
    Palette& palette_;
    std::optional<QString> selectedID_;
    std::optional<QString> editingID_;
    QString editText_;
};

}  // namespace stashwell
