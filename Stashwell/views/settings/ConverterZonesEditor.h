#pragma once
// The time converter's list of zones, as the General settings show it: the
// computer's own zone (fixed), then each configured zone with a remove
// button, then a menu to add one (the common zones first, every zone in a
// submenu). Every change is stored at once; the list keeps the order in
// which zones were added.
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <QWidget>
#include <functional>

#include "calendar/ComputerZone.h"

class QMenu;
class QToolButton;
class QVBoxLayout;

namespace stashwell {

class Preferences;

class ConverterZonesEditor : public QWidget {
    Q_OBJECT

public:
    // The computer's zone, the current moment (labels follow daylight time)
    // and the zones the system knows; tests give their own.
    struct Surroundings {
        std::function<QTimeZone()> localZone = [] { return computerZone(); };
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        std::function<QList<QByteArray>()> systemZones = [] { return QTimeZone::availableTimeZoneIds(); };
    };

    explicit ConverterZonesEditor(Preferences& preferences, QWidget* parent = nullptr);
    ConverterZonesEditor(Preferences& preferences, Surroundings surroundings, QWidget* parent = nullptr);

    void addZone(const QString& zoneId);
    // Removes every entry of that identifier.
    void removeZone(const QString& zoneId);

    QToolButton* addButton() const { return addButton_; }
    // The "Add time zone" menu and its "All time zones" submenu, filled
    // afresh each time they open.
    QMenu* addMenu() const { return addMenu_; }
    QMenu* allZonesMenu() const { return allZonesMenu_; }

private:
    void rebuildRows();
    void fillAddMenu();
    void fillAllZonesMenu();
    QWidget* zoneRow(const QString& zoneId, const QDateTime& now);

    Preferences& preferences_;
    Surroundings surroundings_;
    QVBoxLayout* rows_;
    QToolButton* addButton_;
    QMenu* addMenu_;
    QMenu* allZonesMenu_;
};

}  // namespace stashwell
