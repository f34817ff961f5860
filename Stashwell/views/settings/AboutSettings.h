#pragma once
// The About settings: the application's icon, name, tagline and version,
// and, where the build has an updater, a button that checks for updates now.
#include <QWidget>

#include "views/settings/SettingsServices.h"

class QLabel;
class QPushButton;

namespace stashwell {

class AboutSettings : public QWidget {
    Q_OBJECT

public:
    explicit AboutSettings(const SettingsServices& services, QWidget* parent = nullptr);

    // "Version 1.4 (142)"; a missing value shows as an en dash.
    static QString versionLine(const std::optional<QString>& shortVersion,
                               const std::optional<QString>& build);

    QLabel* version() const { return version_; }
    // None in a build without an updater.
    QPushButton* checkButton() const { return check_; }

private:
    QLabel* version_;
    QPushButton* check_ = nullptr;
};

}  // namespace stashwell
