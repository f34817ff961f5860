#pragma once
// Tells the user when a change of the settings could not be saved (a full
// disk, a folder the system refuses to write): a desktop notification at the
// first failure, and again only after a save has succeeded in between, never
// at every change. Each failure is logged where the save fails.
#include <QObject>
#include <QString>

namespace stashwell {

class Notifications;
class Preferences;

class SettingsSaveNotice : public QObject {
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("Stashwell couldn't save your settings");

    SettingsSaveNotice(Preferences& preferences, Notifications& notifications, QObject* parent = nullptr);

private:
    void saveFailed(const QString& message);

    Notifications& notifications_;
    bool told_ = false;  // this run of failures has been told
};

}  // namespace stashwell
