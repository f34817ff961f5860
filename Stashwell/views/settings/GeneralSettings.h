#pragma once
// The General settings: how the palette opens (double-tapping Ctrl, two
// global shortcuts, double-tapping Shift for the colour picker, what Ctrl+V
// does), how pasting behaves with the state of the keyboard access it
// needs, the time converter's zones, and the weekly recap, launching at
// login and the appearance. Every control but launching at login is bound
// to the preferences; launching at login is the autostart entry itself.
#include <memory>

#include "views/settings/SettingsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace stashwell {

class ScheduledWork;
class SegmentedPicker;

class GeneralSettings : public SettingsPage {
    Q_OBJECT

public:
    // How often the keyboard access is looked at again while the page shows.
    static constexpr double trustRefreshSeconds = 1.5;

    explicit GeneralSettings(const SettingsServices& services, QWidget* parent = nullptr);
    ~GeneralSettings() override;

    QCheckBox* launchAtLogin() const { return launchAtLogin_; }
    QComboBox* pasteTrigger() const { return pasteTrigger_; }
    QLabel* triggerExplanation() const { return explanation_; }
    QWidget* accessWarning() const { return warning_; }
    QWidget* allowedLabel() const { return allowed_; }
    // Said instead while the display lacks the extensions.
    QWidget* missingLabel() const { return missing_; }
    SegmentedPicker* appearance() const { return appearance_; }

private:
    void refreshTrust();
    void showTrust();
    void applyLaunchAtLogin(bool on);

    bool trusted_ = false;
    QCheckBox* launchAtLogin_ = nullptr;
    QComboBox* pasteTrigger_ = nullptr;
    QLabel* explanation_ = nullptr;
    QWidget* warning_ = nullptr;
    QWidget* allowed_ = nullptr;
    QWidget* missing_ = nullptr;
    SegmentedPicker* appearance_ = nullptr;
    std::unique_ptr<ScheduledWork> trustTimer_;
};

}  // namespace stashwell
