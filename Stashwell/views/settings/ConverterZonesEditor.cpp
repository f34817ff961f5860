#include "views/settings/ConverterZonesEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "calendar/CalendarSettings.h"
#include "calendar/TimeZoneText.h"
#include "foundation/Preferences.h"
#include "platform/Symbols.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {}  // namespace

ConverterZonesEditor::ConverterZonesEditor(Preferences& preferences, QWidget* parent)
    : ConverterZonesEditor(preferences, Surroundings{}, parent) {}

ConverterZonesEditor::ConverterZonesEditor(Preferences& preferences, Surroundings surroundings,
                                           QWidget* parent)
    : QWidget(parent), preferences_(preferences), surroundings_(std::move(surroundings)) {
    setObjectName(QStringLiteral("converterZonesEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* localRow = new QHBoxLayout;
    localRow->addWidget(textLabel(this, QStringLiteral("Your local time"), Theme::font(13),
                                  Theme::of(*this).secondary(), QStringLiteral("localTitle")));
    localRow->addStretch(1);
    localRow->addWidget(textLabel(this, timeZoneCity(QString::fromUtf8(surroundings_.localZone().id())),
                                  Theme::font(13), Theme::of(*this).secondary(),
                                  QStringLiteral("localCity")));
    column->addLayout(localRow);

    rows_ = new QVBoxLayout;
    rows_->setSpacing(6);
    column->addLayout(rows_);

    addButton_ = new QToolButton(this);
    addButton_->setObjectName(QStringLiteral("addTimeZone"));
    addButton_->setText(QStringLiteral("Add time zone"));
    addButton_->setAccessibleName(QStringLiteral("Add time zone"));
    addButton_->setPopupMode(QToolButton::InstantPopup);
    addButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    addMenu_ = new QMenu(addButton_);
    addMenu_->setObjectName(QStringLiteral("addTimeZoneMenu"));
    allZonesMenu_ = new QMenu(QStringLiteral("All time zones"), addMenu_);
    allZonesMenu_->setObjectName(QStringLiteral("allTimeZonesMenu"));
    addButton_->setMenu(addMenu_);
    column->addWidget(addButton_, 0, Qt::AlignLeft);

    connect(addMenu_, &QMenu::aboutToShow, this, &ConverterZonesEditor::fillAddMenu);
    connect(allZonesMenu_, &QMenu::aboutToShow, this, &ConverterZonesEditor::fillAllZonesMenu);
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == pref::converterZones.key) rebuildRows();
    });
    rebuildRows();
    fillAddMenu();
}

void ConverterZonesEditor::addZone(const QString& zoneId) {
    QStringList zones = preferences_.get(pref::converterZones);
    zones.append(zoneId);
    preferences_.set(pref::converterZones, zones);
}

void ConverterZonesEditor::removeZone(const QString& zoneId) {
    QStringList zones = preferences_.get(pref::converterZones);
    zones.removeAll(zoneId);
    preferences_.set(pref::converterZones, zones);
}

QWidget* ConverterZonesEditor::zoneRow(const QString& zoneId, const QDateTime& now) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("zoneRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QLabel* title = plainLabel(row, Theme::font(13), QStringLiteral("zoneTitle"));
    title->setText(timeZoneLabel(zoneId, now));
    line->addWidget(title);
    line->addStretch(1);
    auto* remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("removeZone"));
    applyAdaptiveButtonStyle(*remove);
    remove->setIcon(symbols::icon(QStringLiteral("minus.circle.fill"), Theme::of(*this).secondary()));
    remove->setAccessibleName(QStringLiteral("Remove ") + zoneId);
    remove->setToolTip(QStringLiteral("Remove ") + timeZoneCity(zoneId));
    connect(remove, &QToolButton::clicked, this, [this, zoneId] { removeZone(zoneId); });
    line->addWidget(remove);
    return row;
}

void ConverterZonesEditor::rebuildRows() {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // Later: the row's own button may be the one that led here.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    const QDateTime now = surroundings_.now();
    for (const QString& zoneId : preferences_.get(pref::converterZones))
        rows_->addWidget(zoneRow(zoneId, now));
}

void ConverterZonesEditor::fillAddMenu() {
    addMenu_->clear();
    const QStringList configured = preferences_.get(pref::converterZones);
    const QDateTime now = surroundings_.now();
    for (const QString& zoneId : CalendarSettings::commonTimeZones()) {
        if (configured.contains(zoneId)) continue;
        addMenu_->addAction(timeZoneLabel(zoneId, now), this, [this, zoneId] { addZone(zoneId); })
            ->setData(zoneId);
    }
    addMenu_->addSeparator();
    addMenu_->addMenu(allZonesMenu_);
}

void ConverterZonesEditor::fillAllZonesMenu() {
    allZonesMenu_->clear();
    const QStringList configured = preferences_.get(pref::converterZones);
    const QDateTime now = surroundings_.now();
    for (const QString& zoneId : CalendarSettings::selectableTimeZones(surroundings_.systemZones())) {
        if (configured.contains(zoneId)) continue;
        allZonesMenu_->addAction(timeZoneLabel(zoneId, now), this, [this, zoneId] { addZone(zoneId); })
            ->setData(zoneId);
    }
}

}  // namespace stashwell
