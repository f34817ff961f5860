#pragma once
// The Screenshots settings: importing new screenshots with their helpers
// (copying, moving the file to the trash, the markup key, pasting the
// recognised text, naming, silent screenshots), the folder watched with the
// watcher's status, and the import of downloaded images. Every control is
// bound to the preferences; the shell restarts the watcher when they change,
// and the page reads the watcher's status 0.3 s later.
#include <optional>

#include "views/settings/SettingsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace stashwell {

class ScreenshotSettingsPage : public SettingsPage {
    Q_OBJECT

public:
    static constexpr double statusDelaySeconds = 0.3;

    explicit ScreenshotSettingsPage(const SettingsServices& services, QWidget* parent = nullptr);

    // The path with the home folder written "~".
    static QString displayPath(const QString& path, const QString& homeFolder);

    void chooseFolder();
    void useDefaultFolder();

    QCheckBox* toggle(const QString& key) const;
    QComboBox* markupWindow() const { return markupWindow_; }
    QLabel* folderLabel() const { return folder_; }
    // What naming screenshots does, which names the folder they are in.
    QLabel* namingCaption() const { return namingCaption_; }
    QPushButton* defaultButton() const { return default_; }
    // The watcher's error or the refused folder; hidden when there is none.
    QWidget* statusLine() const { return statusLine_; }
    QLabel* statusText() const { return statusText_; }

private:
    void refreshStatus();
    void scheduleStatusRefresh();
    void showFolder();
    void showStatus();

    QComboBox* markupWindow_;
    QLabel* folder_;
    QLabel* namingCaption_;
    QPushButton* choose_;
    QPushButton* default_;
    QWidget* statusLine_;
    QLabel* statusText_;
    std::optional<QString> watcherStatus_;
    std::optional<QString> refusal_;
};

}  // namespace stashwell
