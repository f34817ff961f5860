#pragma once
// The Privacy settings: the anonymous usage statistics switch (or, without
// a service to report to, the word that none are sent), how much
// space Stashwell's data takes and how full the disk is (measured off the
// main thread each time the page shows), the data folder in the file
// manager, and deleting the whole history after a confirmation, with its
// progress while it runs.
#include <optional>

#include "services/DataUsage.h"
#include "views/settings/SettingsPage.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace stashwell {

class PrivacySettings : public SettingsPage {
    Q_OBJECT

public:
    explicit PrivacySettings(const SettingsServices& services, QWidget* parent = nullptr);

    // The count of history items, read again.
    void loadCount();
    // Measures the storage off the main thread; the figures on screen stay
    // until the new ones arrive.
    void measureUsage();
    // Asks first; then deletes everything in the background.
    void confirmDeleteEverything();
    void showDataFolder();

    const std::optional<DataUsage>& usage() const { return usage_; }
    QCheckBox* shareUsage() const { return shareUsage_; }
    // Shown instead of the switch when there is no service to report to.
    QLabel* noStatistics() const { return noStatistics_; }
    QWidget* measuring() const { return measuring_; }
    QLabel* storageTotal() const { return storageTotal_; }
    QLabel* storageSplit() const { return storageSplit_; }
    QWidget* diskRow() const { return diskRow_; }
    QLabel* diskText() const { return diskText_; }
    QProgressBar* diskBar() const { return diskBar_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* deleteButton() const { return delete_; }
    QWidget* deleting() const { return deleting_; }
    QProgressBar* deleteProgress() const { return deleteProgress_; }
    // The line under the Delete section that says a deletion failed.
    QLabel* failure() const { return failure_; }
    // The button that shows the data folder, and the line under it that
    // says when no file manager could.
    QPushButton* revealButton() const { return reveal_; }
    QLabel* revealFailure() const { return revealFailure_; }

private:
    void showUsage();
    void showDeleting(qint64 removed, qint64 total);
    void deletionEnded(const std::optional<QString>& failure);
    void showFailure(const QString& text);
    void dataFolderNotShown(const QString& reason);

    std::optional<DataUsage> usage_;
    QCheckBox* shareUsage_;
    QLabel* noStatistics_;
    QWidget* measuring_;
    QLabel* storageTotal_;
    QLabel* storageSplit_;
    QWidget* diskRow_;
    QLabel* diskText_;
    QProgressBar* diskBar_;
    QLabel* count_;
    QPushButton* delete_;
    QWidget* deleting_;
    QProgressBar* deleteProgress_;
    QLabel* deleteText_;
    QLabel* failure_;
    QPushButton* reveal_;
    QLabel* revealFailure_;
};

}  // namespace stashwell
