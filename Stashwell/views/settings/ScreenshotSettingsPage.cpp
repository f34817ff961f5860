#include "views/settings/ScreenshotSettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "foundation/Preferences.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Symbols.h"
#include "services/CaptureCoordinator.h"
#include "services/ScreenshotFolderRule.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/settings/SettingsForm.h"

namespace stashwell {

namespace {

constexpr int folderWidth = 240;

}  // namespace

QString ScreenshotSettingsPage::displayPath(const QString& path, const QString& homeFolder) {
    if (homeFolder.isEmpty()) return path;
    const QString home = QDir::cleanPath(homeFolder);
    if (path == home) return QStringLiteral("~");
    if (path.startsWith(home + u'/')) return QStringLiteral("~") + path.mid(home.size());
    return path;
}

ScreenshotSettingsPage::ScreenshotSettingsPage(const SettingsServices& services, QWidget* parent)
    : SettingsPage(services, QStringLiteral("screenshotSettings"), QStringLiteral("screenshotForm"), parent) {
    Preferences& prefs = services_.preferences;
    SettingsForm* form = this->form();
    QWidget* content = this->content();

    SettingsGroup* shots = form->addSection(
        QStringLiteral("Screenshots"),
        QStringLiteral(
            "Stashwell never changes your desktop's screenshot shortcuts. Print Screen and your "
            "screenshot tool save a file, which Stashwell imports from the folder above. A "
            "screenshot copied to the clipboard is picked up there.\n\nIf your screenshot tool saves "
            "somewhere else, choose that folder."));
    addToggleWithDependants(
        *shots, {pref::screenshotImportEnabled, QStringLiteral("Import new screenshots into Stashwell")},
        {{pref::copyScreenshotsToClipboard,
          QStringLiteral("Copy new screenshots to the clipboard (ready for Ctrl+V)")},
         {pref::trashScreenshotsAfterImport,
          QStringLiteral("Move screenshot files to the Trash after importing"),
          QStringLiteral("Stashwell keeps its own copy of each screenshot. With this on, the file then goes "
                         "to the Trash; with it off, the file stays where it was saved.")}});
    shots->addRow(withCaption(
        boundToggle(prefs, pref::markupAfterScreenshot,
                    QStringLiteral("Press Ctrl+D right after a screenshot to mark it up"), content),
        QStringLiteral(
            "Ctrl+V still pastes the screenshot as it is. Ctrl+D works only for a few seconds after "
            "a screenshot; the rest of the time it does what the app you're in expects."),
        content));
    shots->addRow(withCaption(
        boundToggle(prefs, pref::screenshotTextPaste,
                    QStringLiteral("Press Ctrl+Shift+V to paste the text in your latest screenshot"),
                    content),
        QStringLiteral(
            "For numbers, emails or code you can see on screen. Works while the screenshot is still "
            "on your clipboard; the rest of the time Ctrl+Shift+V does what the app you're in "
            "expects. Text is read on this computer."),
        content));
    namingCaption_ = settingsCaption(QString(), content);
    shots->addRow(
        withCaption(boundToggle(prefs, pref::nameScreenshots,
                                QStringLiteral("Name screenshots after the app and window"), content),
                    namingCaption_, content));
    shots->addRow(withCaption(
        boundToggle(prefs, pref::silentScreenshots, QStringLiteral("Silent screenshots (no shutter sound)"),
                    content),
        QStringLiteral(
            "Take screenshots in meetings without anyone hearing. When you press Print Screen, "
            "Stashwell mutes sound effects until the screenshot lands, then turns them straight back "
            "on. Notifications sound normally the rest of the time, and your main volume and meeting "
            "audio are never touched."),
        content));
    markupWindow_ = boundChoice(prefs, pref::markupWindowSeconds,
                                {{QStringLiteral("5 seconds"), 5},
                                 {QStringLiteral("8 seconds"), 8},
                                 {QStringLiteral("15 seconds"), 15}},
                                QStringLiteral("Ctrl+D works for"), content);
    shots->addRow(labelledRow(QStringLiteral("Ctrl+D works for"), markupWindow_, content));
    enableWhile(pref::markupAfterScreenshot, {markupWindow_});

    auto* folderValue = new QWidget(content);
    auto* folderRow = new QHBoxLayout(folderValue);
    folderRow->setContentsMargins(0, 0, 0, 0);
    folder_ = new QLabel(folderValue);
    folder_->setObjectName(QStringLiteral("screenshotFolder"));
    folder_->setTextFormat(Qt::PlainText);
    setTextColor(*folder_, Theme::of(*this).secondary());
    folderRow->addWidget(folder_, 1);
    choose_ = new QPushButton(QStringLiteral("Choose…"), folderValue);
    choose_->setAccessibleName(QStringLiteral("Choose the screenshot folder"));
    folderRow->addWidget(choose_);
    default_ = new QPushButton(QStringLiteral("Use Default Folder"), folderValue);
    default_->setAccessibleName(QStringLiteral("Use the default screenshot folder"));
    folderRow->addWidget(default_);
    auto* folderTitle = new QLabel(QStringLiteral("Screenshot folder:"), content);
    shots->addRow(labelledRow(folderTitle, folderValue, content));
    connect(choose_, &QPushButton::clicked, this, &ScreenshotSettingsPage::chooseFolder);
    connect(default_, &QPushButton::clicked, this, &ScreenshotSettingsPage::useDefaultFolder);

    statusLine_ = new QWidget(content);
    statusLine_->setObjectName(QStringLiteral("screenshotStatus"));
    auto* statusRow = new QHBoxLayout(statusLine_);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(5);
    const QColor orange = Theme::of(*this).orange();
    auto* statusIcon = new QLabel(statusLine_);
    statusIcon->setPixmap(symbols::icon(QStringLiteral("exclamationmark.triangle"), orange)
                              .pixmap(QSize(12, 12), devicePixelRatioF()));
    statusRow->addWidget(statusIcon, 0, Qt::AlignTop);
    statusText_ = new QLabel(statusLine_);
    statusText_->setTextFormat(Qt::PlainText);
    statusText_->setWordWrap(true);
    statusText_->setFont(Theme::captionFont());
    setTextColor(*statusText_, orange);
    statusRow->addWidget(statusText_, 1);
    shots->addRow(statusLine_);

    SettingsGroup* downloads = form->addSection(
        QStringLiteral("Downloaded images"),
        QStringLiteral(
            "Save an image from WhatsApp, Firefox or anywhere into Downloads and it's on your "
            "clipboard, ready to paste. It also appears in the Images tab. Apps that take files get "
            "the original file."));
    addToggleWithDependants(*downloads,
                            {pref::downloadImportEnabled, QStringLiteral("Import images you download")},
                            {{pref::copyDownloadsToClipboard,
                              QStringLiteral("Copy downloaded images to the clipboard (ready for Ctrl+V)")}});

    prefs.subscribe(pref::screenshotImportEnabled, this, [this](bool) { scheduleStatusRefresh(); });
    prefs.subscribe(pref::screenshotFolderPath, this, [this](const std::optional<QString>&) {
        showFolder();
        scheduleStatusRefresh();
    });
    showFolder();
    refreshStatus();
}

QCheckBox* ScreenshotSettingsPage::toggle(const QString& key) const { return findChild<QCheckBox*>(key); }

void ScreenshotSettingsPage::showFolder() {
    const QString path = services_.preferences.screenshotFolderURL();
    // One line, shortened in the middle, where the folder's own name shows.
    folder_->setText(folder_->fontMetrics().elidedText(displayPath(path, services_.homeFolder),
                                                       Qt::ElideMiddle, folderWidth));
    folder_->setToolTip(path);
    folder_->setAccessibleName(QStringLiteral("Screenshot folder: ") + path);
    namingCaption_->setText(
        QStringLiteral("“Firefox – Funnel Settings – 19 Nov 14:32” instead of “Screenshot from 2026-11-19 "
                       "14-32-10”, so you can find them by searching. The files in ") +
        displayPath(path, services_.homeFolder) + QStringLiteral(" keep their usual names."));
    const auto chosen = services_.preferences.get(pref::screenshotFolderPath);
    default_->setVisible(chosen.has_value());
}

void ScreenshotSettingsPage::chooseFolder() {
    const std::optional<QString> answer =
        services_.dialogs.chooseFolder(services_.preferences.screenshotFolderURL());
    if (!answer) return;
    refusal_ = screenshotFolderRefusal(*answer, services_.homeFolder, services_.dataFolder);
    showStatus();
    if (refusal_) return;
    services_.preferences.set(pref::screenshotFolderPath, std::optional<QString>(*answer));
}

void ScreenshotSettingsPage::useDefaultFolder() {
    refusal_.reset();
    services_.preferences.set(pref::screenshotFolderPath, std::optional<QString>());
    showStatus();
}

void ScreenshotSettingsPage::refreshStatus() {
    watcherStatus_ = services_.capture.screenshotWatcherError();
    showStatus();
}

void ScreenshotSettingsPage::scheduleStatusRefresh() {
    services_.clock.after(statusDelaySeconds, this, [this] { refreshStatus(); });
}

void ScreenshotSettingsPage::showStatus() {
    const std::optional<QString> shown = refusal_ ? refusal_ : watcherStatus_;
    statusLine_->setVisible(shown.has_value());
    statusText_->setText(shown.value_or(QString()));
    statusLine_->setAccessibleName(shown.value_or(QString()));
}

}  // namespace stashwell
