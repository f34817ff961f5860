#pragma once
// The Clipboard settings: what is recorded (history, images, text
// recognition), the shortcut that pauses recording, how long and how much
// history is kept, and the applications whose copies are never recorded,
// picked from the installed applications. Every control is bound to the
// preferences; the capture and the pruning read them.
#include <QPointer>

#include "views/settings/ApplicationPicker.h"
#include "views/settings/SettingsPage.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace stashwell {

class ClipboardSettings : public SettingsPage {
    Q_OBJECT

public:
    explicit ClipboardSettings(const SettingsServices& services, QWidget* parent = nullptr);

    QComboBox* keepFor() const { return keepFor_; }
    QComboBox* keepAtMost() const { return keepAtMost_; }
    QListWidget* exclusions() const { return exclusions_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    // The picker "Add App…" opened, while it is open.
    ApplicationPicker* picker() const { return picker_; }

    // Appends the ids not yet excluded, in order, and stores the list.
    void addExclusions(const QStringList& ids);
    // Removes every entry of the selected id.
    void removeSelectedExclusion();

private:
    void showExclusions();
    void openPicker();
    QWidget* exclusionRow(const QString& id);

    QComboBox* keepFor_;
    QComboBox* keepAtMost_;
    QListWidget* exclusions_;
    QPushButton* add_;
    QPushButton* remove_;
    QPointer<ApplicationPicker> picker_;
};

}  // namespace stashwell
