#pragma once
// Picks applications from those installed on the desktop (their .desktop
// files), several at once, narrowed by typing a part of the name. Opens
// over the settings and reports the chosen desktop-file ids in the order
// listed when the user confirms; cancelling reports nothing.
#include <QDialog>

#include "platform/DesktopApps.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace stashwell {

class Workspace;

class ApplicationPicker : public QDialog {
    Q_OBJECT

public:
    ApplicationPicker(const QList<InstalledApp>& apps, Workspace& workspace, QWidget* parent = nullptr);

    QLineEdit* filter() const { return filter_; }
    QListWidget* list() const { return list_; }
    QPushButton* addButton() const { return add_; }
    // The ids of the selected applications, in the order listed.
    QStringList chosenIDs() const;

signals:
    void chosen(const QStringList& ids);

private:
    void applyFilter(const QString& text);

    QLineEdit* filter_;
    QListWidget* list_;
    QPushButton* add_;
};

}  // namespace stashwell
