#include "views/settings/ClipboardSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "foundation/Preferences.h"
#include "platform/DesktopApps.h"
#include "platform/Workspace.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/settings/ApplicationPicker.h"
#include "views/settings/SettingsForm.h"
#include "views/settings/ShortcutRecorder.h"

namespace stashwell {

namespace {
constexpr int idRole = Qt::UserRole;
constexpr int listHeight = 110;
}  // namespace

ClipboardSettings::ClipboardSettings(const SettingsServices& services, QWidget* parent)
    : SettingsPage(services, QStringLiteral("clipboardSettings"), QStringLiteral("clipboardForm"), parent) {
    Preferences& prefs = services_.preferences;
    SettingsForm* form = this->form();
    QWidget* content = this->content();

    SettingsGroup* capture = form->addSection(QStringLiteral("Capture"));
    capture->addRow(
        boundToggle(prefs, pref::captureEnabled, QStringLiteral("Save clipboard history"), content));
    capture->addRow(labelledRow(QStringLiteral("Pause/resume shortcut:"),
                                new ShortcutRecorder(services_.shortcuts, shortcutName::pauseCapture,
                                                     QStringLiteral("Pause/resume shortcut"), content),
                                content));
    capture->addRow(boundToggle(prefs, pref::captureImages, QStringLiteral("Save copied images"), content));
    capture->addRow(boundToggle(prefs, pref::ocrEnabled,
                                QStringLiteral("Recognize text in images on this computer (for search)"),
                                content));

    SettingsGroup* history = form->addSection(
        QStringLiteral("History"), QStringLiteral("Pinned items and items saved in folders are never removed "
                                                  "automatically."));
    keepFor_ = boundChoice(prefs, pref::retentionDays,
                           {{QStringLiteral("1 day"), 1},
                            {QStringLiteral("7 days"), 7},
                            {QStringLiteral("30 days"), 30},
                            {QStringLiteral("90 days"), 90},
                            {QStringLiteral("1 year"), 365},
                            {QStringLiteral("Forever"), 0}},
                           QStringLiteral("Keep history for"), content);
    history->addRow(labelledRow(QStringLiteral("Keep history for:"), keepFor_, content));
    keepAtMost_ = boundChoice(prefs, pref::maxItems,
                              {{QStringLiteral("500 items"), 500},
                               {QStringLiteral("1,000 items"), 1000},
                               {QStringLiteral("5,000 items"), 5000},
                               {QStringLiteral("20,000 items"), 20000},
                               {QStringLiteral("No limit"), 0}},
                              QStringLiteral("Keep at most"), content);
    history->addRow(labelledRow(QStringLiteral("Keep at most:"), keepAtMost_, content));

    SettingsGroup* excluded = form->addSection(
        QStringLiteral("Never save copies from"),
        QStringLiteral("Stashwell also skips content apps mark as concealed or transient (most password "
                       "managers). Detection is best effort."));
    exclusions_ = new QListWidget(content);
    exclusions_->setObjectName(QStringLiteral("exclusions"));
    exclusions_->setAccessibleName(QStringLiteral("Applications never saved from"));
    exclusions_->setFixedHeight(listHeight);
    exclusions_->setSelectionMode(QAbstractItemView::SingleSelection);
    OverlayScrollBars::apply(*exclusions_);
    excluded->addRow(exclusions_);
    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("Add App…"), content);
    add_->setAccessibleName(QStringLiteral("Add an application"));
    remove_ = new QPushButton(QStringLiteral("Remove"), content);
    remove_->setAccessibleName(QStringLiteral("Remove the selected application"));
    remove_->setEnabled(false);
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    excluded->addRow(buttons);
    connect(add_, &QPushButton::clicked, this, &ClipboardSettings::openPicker);
    connect(remove_, &QPushButton::clicked, this, &ClipboardSettings::removeSelectedExclusion);
    connect(exclusions_, &QListWidget::itemSelectionChanged, this,
            [this] { remove_->setEnabled(!exclusions_->selectedItems().isEmpty()); });
    prefs.subscribe(pref::excludedBundleIDs, this, [this](const QStringList&) { showExclusions(); });
    showExclusions();
}

QWidget* ClipboardSettings::exclusionRow(const QString& id) {
    auto* row = new QWidget(exclusions_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 0, 6, 0);
    const QIcon icon = services_.workspace.applicationIcon(id);
    auto* iconLabel = new QLabel(row);
    iconLabel->setFixedSize(16, 16);
    if (!icon.isNull()) iconLabel->setPixmap(icon.pixmap(QSize(16, 16), row->devicePixelRatioF()));
    layout->addWidget(iconLabel);
    auto* name = new QLabel(services_.workspace.applicationName(id), row);
    name->setTextFormat(Qt::PlainText);
    layout->addWidget(name, 1);
    auto* idLabel = new QLabel(id, row);
    idLabel->setTextFormat(Qt::PlainText);
    idLabel->setFont(Theme::captionFont());
    setTextColor(*idLabel, Theme::of(*this).tertiary());
    layout->addWidget(idLabel);
    return row;
}

void ClipboardSettings::showExclusions() {
    const QString selected =
        exclusions_->currentItem() ? exclusions_->currentItem()->data(idRole).toString() : QString();
    exclusions_->clear();
    for (const QString& id : services_.preferences.get(pref::excludedBundleIDs)) {
        auto* item = new QListWidgetItem(exclusions_);
        item->setData(idRole, id);
        item->setData(Qt::AccessibleTextRole, services_.workspace.applicationName(id));
        item->setSizeHint(QSize(0, 24));
        exclusions_->setItemWidget(item, exclusionRow(id));
        if (id == selected) item->setSelected(true);
    }
    remove_->setEnabled(!exclusions_->selectedItems().isEmpty());
}

void ClipboardSettings::openPicker() {
    if (picker_) {
        picker_->raise();
        return;
    }
    picker_ = new ApplicationPicker(services_.desktopApps.installedApplications(), services_.workspace, this);
    picker_->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker_, &ApplicationPicker::chosen, this, &ClipboardSettings::addExclusions);
    picker_->open();
}

void ClipboardSettings::addExclusions(const QStringList& ids) {
    QStringList list = services_.preferences.get(pref::excludedBundleIDs);
    bool added = false;
    for (const QString& id : ids) {
        if (id.isEmpty() || list.contains(id)) continue;
        list.append(id);
        added = true;
    }
    if (added) services_.preferences.set(pref::excludedBundleIDs, list);
}

void ClipboardSettings::removeSelectedExclusion() {
    const QList<QListWidgetItem*> selected = exclusions_->selectedItems();
    if (selected.isEmpty()) return;
    const QString id = selected.first()->data(idRole).toString();
    QStringList list = services_.preferences.get(pref::excludedBundleIDs);
    list.removeAll(id);
    services_.preferences.set(pref::excludedBundleIDs, list);
}

}  // namespace stashwell
