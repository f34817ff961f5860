#include "views/settings/PrivacySettings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "platform/Clock.h"
#include "platform/DesktopApps.h"
#include "platform/Dialogs.h"
#include "platform/WorkQueue.h"
#include "services/HistoryUpkeep.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/settings/ScreenshotSettingsPage.h"
#include "views/settings/SettingsForm.h"

namespace stashwell {

namespace {

constexpr int diskBarWidth = 180;

QLabel* figure(QWidget* parent, const QFont& font, Qt::Alignment alignment = Qt::AlignRight) {
    QLabel* label = plainLabel(parent, font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QFont figureFont(double points) { return Theme::font(points); }

}  // namespace

PrivacySettings::PrivacySettings(const SettingsServices& services, QWidget* parent)
    : SettingsPage(services, QStringLiteral("privacySettings"), QStringLiteral("privacyForm"), parent) {
    const Theme& theme = Theme::of(*this);
    UserDefaults& defaults = services_.preferences.defaults();
    SettingsForm* form = this->form();
    QWidget* content = this->content();

    // Usage statistics: absent means they are shared. A build without the
    // product's web service has nowhere to send them, and says so rather
    // than offer a switch that changes nothing.
    const bool reporting = services_.serviceConfigured();
    SettingsGroup* statistics = form->addSection(
        {}, reporting ? QStringLiteral(
                            "Counts only: how often Stashwell opens, time saved, which apps you copy from "
                            "and paste into, your region and time zone, and the app and system version. "
                            "Never anything you copy, window titles or file names.")
                      : QString());
    shareUsage_ = new QCheckBox(QStringLiteral("Share anonymous usage stats"), content);
    shareUsage_->setObjectName(stored::shareUsageStats.key);
    shareUsage_->setAccessibleName(shareUsage_->text());
    shareUsage_->setChecked(storedValue(defaults, stored::shareUsageStats).value_or(true));
    connect(shareUsage_, &QCheckBox::toggled, this,
            [&defaults](bool on) { storeValue(defaults, stored::shareUsageStats, std::optional<bool>(on)); });
    statistics->addRow(shareUsage_);
    noStatistics_ = new QLabel(
        QStringLiteral("No usage statistics are sent: this build has no service to send them to."), content);
    noStatistics_->setObjectName(QStringLiteral("noUsageStats"));
    noStatistics_->setWordWrap(true);
    noStatistics_->setAccessibleName(noStatistics_->text());
    statistics->addRow(noStatistics_);
    shareUsage_->setVisible(reporting);
    noStatistics_->setVisible(!reporting);

    // Storage.
    SettingsGroup* data = form->addSection(QStringLiteral("Your data stays on this computer"));
    auto* storageValue = new QWidget(content);
    auto* storageColumn = new QVBoxLayout(storageValue);
    storageColumn->setContentsMargins(0, 0, 0, 0);
    storageColumn->setSpacing(2);
    auto* spinner = new QProgressBar(storageValue);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(60, 6);
    spinner->setAccessibleName(QStringLiteral("Measuring"));
    measuring_ = spinner;
    storageColumn->addWidget(measuring_, 0, Qt::AlignRight);
    storageTotal_ = figure(storageValue, figureFont(13));
    storageTotal_->setObjectName(QStringLiteral("storageTotal"));
    storageColumn->addWidget(storageTotal_);
    storageSplit_ = figure(storageValue, figureFont(11));
    storageSplit_->setObjectName(QStringLiteral("storageSplit"));
    setTextColor(*storageSplit_, theme.secondary());
    storageColumn->addWidget(storageSplit_);
    data->addRow(labelledRow(QStringLiteral("Storage used"), storageValue, content));

    auto* diskValue = new QWidget(content);
    auto* diskColumn = new QVBoxLayout(diskValue);
    diskColumn->setContentsMargins(0, 0, 0, 0);
    diskColumn->setSpacing(4);
    diskText_ = figure(diskValue, figureFont(13));
    diskText_->setObjectName(QStringLiteral("diskText"));
    diskColumn->addWidget(diskText_);
    diskBar_ = new QProgressBar(diskValue);
    diskBar_->setTextVisible(false);
    diskBar_->setFixedSize(diskBarWidth, 6);
    diskBar_->setAccessibleName(QStringLiteral("Disk used"));
    diskColumn->addWidget(diskBar_, 0, Qt::AlignRight);
    diskRow_ = labelledRow(QStringLiteral("Disk storage"), diskValue, content);
    data->addRow(diskRow_);

    auto* where = new QLabel(
        QStringLiteral(
            "Clipboard history, images and folders are stored only in %1. Nothing is uploaded, and "
            "clipboard content is never included in analytics, logs or crash reports. AI actions "
            "(coming soon) only ever send the item you choose, after you confirm.")
            .arg(ScreenshotSettingsPage::displayPath(services_.dataFolder, services_.homeFolder)),
        content);
    where->setTextFormat(Qt::PlainText);
    where->setWordWrap(true);
    where->setFont(Theme::font(12));
    setTextColor(*where, theme.secondary());
    data->addRow(where);
    reveal_ = new QPushButton(QStringLiteral("Show Data Folder in File Manager"), content);
    reveal_->setAccessibleName(reveal_->text());
    connect(reveal_, &QPushButton::clicked, this, &PrivacySettings::showDataFolder);
    auto* revealRow = new QHBoxLayout;
    revealRow->addWidget(reveal_);
    revealRow->addStretch(1);
    data->addRow(revealRow);
    // Said by the button that was pressed, not under another section.
    revealFailure_ = settingsCaption({}, content);
    revealFailure_->setObjectName(QStringLiteral("revealFailure"));
    setTextColor(*revealFailure_, theme.orange());
    revealFailure_->hide();
    data->addRow(revealFailure_);

    // Delete.
    SettingsGroup* removal = form->addSection(QStringLiteral("Delete"));
    count_ = figure(content, figureFont(13));
    count_->setObjectName(QStringLiteral("itemCount"));
    removal->addRow(labelledRow(QStringLiteral("Items in history"), count_, content));
    delete_ = new QPushButton(QStringLiteral("Delete All History, Folders’ Items and Pins…"), content);
    delete_->setAccessibleName(delete_->text());
    setTextColor(*delete_, theme.redText());
    connect(delete_, &QPushButton::clicked, this, &PrivacySettings::confirmDeleteEverything);
    auto* deleteRow = new QHBoxLayout;
    deleteRow->addWidget(delete_);
    deleteRow->addStretch(1);
    removal->addRow(deleteRow);
    deleting_ = new QWidget(content);
    deleting_->setObjectName(QStringLiteral("deleting"));
    auto* deletingRow = new QHBoxLayout(deleting_);
    deletingRow->setContentsMargins(0, 0, 0, 0);
    deleteText_ = figure(deleting_, figureFont(11), Qt::AlignLeft);
    setTextColor(*deleteText_, theme.secondary());
    deletingRow->addWidget(deleteText_, 1);
    deleteProgress_ = new QProgressBar(deleting_);
    deleteProgress_->setTextVisible(false);
    deleteProgress_->setFixedSize(diskBarWidth, 6);
    deleteProgress_->setAccessibleName(QStringLiteral("Deleting the history"));
    deletingRow->addWidget(deleteProgress_);
    removal->addRow(deleting_);
    failure_ = settingsCaption({}, content);
    failure_->setObjectName(QStringLiteral("privacyFailure"));
    setTextColor(*failure_, theme.orangeText());
    failure_->hide();
    removal->addRow(failure_);

    HistoryUpkeep& upkeep = services_.upkeep;
    connect(&upkeep, &HistoryUpkeep::clearProgress, this, &PrivacySettings::showDeleting);
    connect(&upkeep, &HistoryUpkeep::clearFinished, this, [this] { deletionEnded(std::nullopt); });
    connect(&upkeep, &HistoryUpkeep::clearFailed, this,
            [this](const QString& reason) { deletionEnded(reason); });
    // A deletion started from an earlier showing of the page goes on.
    deleting_->setVisible(upkeep.isClearing());
    delete_->setEnabled(!upkeep.isClearing());
    if (upkeep.isClearing()) {
        deleteProgress_->setRange(0, 0);
        deleteText_->setText(QStringLiteral("Deleting…"));
    }

    showUsage();
    loadCount();
    measureUsage();
}

void PrivacySettings::loadCount() {
    count_->setText(QString::number(services_.upkeep.itemCount().value_or(0)));
}

void PrivacySettings::measureUsage() {
    QPointer<PrivacySettings> page(this);
    Clock& clock = services_.clock;
    services_.measuring.post([page, &clock, measure = services_.measureUsage, data = services_.dataFolder,
                              home = services_.homeFolder] {
        const DataUsage usage = measure(data, home);
        clock.dispatch([page, usage] {
            if (!page) return;  // the page went meanwhile
            page->usage_ = usage;
            page->showUsage();
        });
    });
}

void PrivacySettings::showUsage() {
    measuring_->setVisible(!usage_);
    storageTotal_->setVisible(usage_.has_value());
    storageSplit_->setVisible(usage_.has_value());
    diskRow_->setVisible(usage_ && usage_->diskCapacity > 0);
    if (!usage_) return;
    storageTotal_->setText(Theme::byteCount(usage_->total));
    // Each figure measures what it names; the reminders kept here are no
    // part of the history.
    // An empty part is left out, as "Zero KB" of images would only say
    // there are none.
    QStringList parts;
    if (usage_->images > 0) parts.append(QStringLiteral("Images ") + Theme::byteCount(usage_->images));
    parts.append(QStringLiteral("History ") + Theme::byteCount(usage_->history));
    if (usage_->reminders > 0)
        parts.append(QStringLiteral("Reminders ") + Theme::byteCount(usage_->reminders));
    storageSplit_->setText(parts.join(QStringLiteral(" · ")));
    if (usage_->diskCapacity <= 0) return;
    diskText_->setText(Theme::byteCount(usage_->diskAvailable) + QStringLiteral(" available of ") +
                       Theme::byteCount(usage_->diskCapacity));
    // The bar counts in kilobytes, which an int holds for any disk.
    diskBar_->setRange(0, int(usage_->diskCapacity / 1024));
    diskBar_->setValue(int((usage_->diskCapacity - usage_->diskAvailable) / 1024));
    const Theme& theme = Theme::of(*this);
    const bool nearlyFull = usage_->diskAvailable < usage_->diskCapacity / 10;
    QPalette colours = diskBar_->palette();
    colours.setColor(QPalette::Highlight, nearlyFull ? theme.orange() : theme.accent());
    diskBar_->setPalette(colours);
    diskBar_->setProperty("nearlyFull", nearlyFull);
}

void PrivacySettings::showDataFolder() {
    revealFailure_->hide();
    // The opener may start and only later find nothing that opens folders.
    const Result<void> shown = services_.desktopApps.showInFileManager(
        services_.dataFolder, this, [this](const PlatformError& why) { dataFolderNotShown(why.reason); });
    if (!shown) dataFolderNotShown(shown.error().reason);
}

void PrivacySettings::dataFolderNotShown(const QString& reason) {
    logWarning(logSettings, QStringLiteral("couldn't show the data folder: ") + reason);
    revealFailure_->setText(QStringLiteral("No file manager could show the data folder."));
    revealFailure_->show();
}

void PrivacySettings::confirmDeleteEverything() {
    const bool confirmed = services_.dialogs.confirm(
        {QStringLiteral("Delete everything Stashwell has saved?"),
         QStringLiteral("This removes all clipboard history including pinned items, items in folders, and "
                        "saved images. It can't be undone."),
         QStringLiteral("Delete Everything")});
    if (!confirmed) return;
    failure_->hide();
    delete_->setEnabled(false);
    deleting_->show();
    deleteProgress_->setRange(0, 0);
    deleteText_->setText(QStringLiteral("Deleting…"));
    services_.upkeep.clearEverything();
}

void PrivacySettings::showDeleting(qint64 removed, qint64 total) {
    deleting_->show();
    delete_->setEnabled(false);
    const QLocale locale;
    deleteText_->setText(
        QStringLiteral("Deleting… %1 of %2").arg(locale.toString(removed), locale.toString(total)));
    deleteProgress_->setRange(0, 1000);
    deleteProgress_->setValue(total > 0 ? int(removed * 1000 / total) : 1000);
}

void PrivacySettings::deletionEnded(const std::optional<QString>& failure) {
    deleting_->hide();
    delete_->setEnabled(true);
    if (failure)
        showFailure(
            QStringLiteral("Stashwell couldn't delete the whole history. Try again; what is left is "
                           "unchanged."));
    loadCount();
    measureUsage();
}

void PrivacySettings::showFailure(const QString& text) {
    failure_->setText(text);
    failure_->show();
}

}  // namespace stashwell
