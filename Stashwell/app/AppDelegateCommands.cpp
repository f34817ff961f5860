// The command router: carries out the palette's commands on the clipboard,
// the files, the panel and the system settings.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/AppDelegate.h"
#include "app/DiagnosticLog.h"
#include "app/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PanelController.h"
#include "platform/ModalState.h"
#include "platform/Pasteboard.h"
#include "services/PasteService.h"
#include "services/TerminalPaste.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

namespace {

// Inherits the call operators of all the lambdas it is built from, so std::visit picks the handler
// by the command's type. No lambda takes a catch-all argument, so a command type without a handler
// stops the build.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The first n user-perceived characters.
QString firstGraphemes(const QString& text, int n) {
    // Counts grapheme boundaries, not UTF-16 units, so an emoji or a letter with a combining
    // accent is not cut in half.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype position = 0;
    while (count < n) {
        const qsizetype next = finder.toNextBoundary();
        // The finder returns -1 once it is past the end, so a text with fewer than n characters
        // comes back whole: "abc" with n = 120 gives boundaries 1, 2, 3, then -1.
        if (next < 0) return text;
        position = next;
        ++count;
    }
    return text.left(position);
}

// A folder's own name, also when its path ends with a slash.
QString lastPathComponent(const QString& path) { return QFileInfo(QDir::cleanPath(path)).fileName(); }

// Empty when the system names no such folder; the DownloadImage handler checks for that.
QString downloadsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

}  // namespace

// Runs one command from the palette. Handlers that change the clipboard follow the write with
// markInternalWrite, so that capture is told the change came from here. Work that opens another
// window is passed to hide as a callback, which holds a QPointer because the delegate may be gone
// when it runs.
void AppDelegate::handleCommand(const PaletteCommand& command) {
    using namespace command;
    std::visit(
        Overloaded{
            [this](const Paste& c) {
                // The palette is in front now, so the test is on the application that was in front
                // before it. A terminal takes a path, not a picture, hence the early return before
                // the image itself is written.
                if (c.item.isImage() && preferences_.get(pref::terminalImagePaths) &&
                    TerminalPaste::isTerminal(panel_->previousApp())) {
                    pasteImagePathIntoTerminal(c.item);
                    return;
                }
                // Nothing new is on the clipboard after a failed write, so pasting would insert
                // the earlier content. The palette stays open to show the toast.
                if (!pasteService_->write(c.item)) {
                    model_->showToast(QStringLiteral("Couldn't read this item"));
                    return;
                }
                capture_->markInternalWrite();
                try {
                    // Updating the item's last use is secondary: the clipboard already holds the
                    // item, so a database error must not stop the paste.
                    repository_->markItemUsed(c.item.id, nowDate());
                } catch (...) {
                }
                model_->timeSaved().record(TimeSavedTracker::Event::historyPaste, nowDate());
                pasteBack();
            },
            [this](const Copy& c) {
                if (!pasteService_->write(c.item)) return;
                capture_->markInternalWrite();
                try {
                    repository_->markItemUsed(c.item.id, nowDate());
                } catch (...) {
                }
                model_->timeSaved().record(TimeSavedTracker::Event::historyPaste, nowDate());
                panel_->hide(QStringLiteral("copied"));
            },
            [this](const PasteText& c) {
                // The text has to be on the clipboard before pasteBack, which comes last.
                writeText(c.text, c.concealed);
                // A concealed text is a secret: it never goes into the history.
                if (c.recordInHistory && !c.concealed) recordText(c.text, QStringLiteral("Stashwell"));
                pasteBack();
            },
            [this](const CopyText& c) {
                writeText(c.text, c.concealed);
                panel_->hide(QStringLiteral("copied text"));
                if (c.recordInHistory && !c.concealed) recordText(c.text, QStringLiteral("Stashwell"));
            },
            [this](const ExportCSV& c) {
                // The command is captured by value, since the reference passed to this handler
                // need not outlive the call while the callback can run later.
                panel_->hide(QStringLiteral("export"), [self = QPointer<AppDelegate>(this), c] {
                    if (self) self->saveTextToFile(c.text, c.suggestedName);
                });
            },
            [this](const PanelMoved& c) { panel_->rememberPosition(c.point.x(), c.point.y()); },
            [this](const MarkupDone& c) {
                // Without the new image on the clipboard there is nothing to
                // paste: pasting would put in whatever was there before.
                const bool written = pasteService_->writePNG(c.png);
                // Marked only after a successful write; otherwise there is no change of ours to
                // announce.
                if (written) capture_->markInternalWrite();
                // Saved even when the clipboard write failed, so the user's drawing is not lost
                // with it.
                capture_->saveMarkedUp(c.png, c.source);
                if (!written) {
                    model_->showToast(QStringLiteral("Couldn't copy the marked-up image"));
                    return;
                }
                if (c.paste) {
                    pasteBack();
                    return;
                }
                model_->showToast(QStringLiteral("Copied, ready for Ctrl+V"));
                // The half second leaves the toast on screen long enough to be read before the
                // panel goes.
                env_.scheduler.after(0.5, this, [this] { panel_->hide(QStringLiteral("markup saved")); });
            },
            [this](const DownloadImage& c) {
                const QString folder = downloadsFolder();
                // An empty folder counts as a failure here; passed on, it would build a path at
                // the root, such as "/Image.png".
                const auto saved = folder.isEmpty() ? std::nullopt : saveImage(c.item, folder);
                if (!saved) {
                    model_->showToast(QStringLiteral("Couldn't save the image to Downloads"));
                    return;
                }
                model_->showToast(QStringLiteral("Saved to Downloads as “") + QFileInfo(*saved).fileName() +
                                  QStringLiteral("”"));
            },
            [this](const SaveImageAs& c) {
                panel_->hide(QStringLiteral("save image"), [self = QPointer<AppDelegate>(this), item = c.item] {
                    if (self) self->saveImageAs(item);
                });
            },
            [this](const PutOnClipboard& c) {
                // Leaves the panel open and does not count as a use of the item, unlike Copy.
                if (pasteService_->write(c.item)) capture_->markInternalWrite();
            },
            [this](const Hide&) { panel_->hide(QStringLiteral("command")); },
            [this](const OpenSettings&) {
                model_->hasTransform = false;
                model_->setOverlay(PaletteOverlay::settings);
            },
            [this](const RequestAccessibility&) {
                env_.platform.accessibility->requestTrust();
                // With trust already in place there is nothing to set up, so the panel stays;
                // otherwise it makes way for the system's settings.
                if (isTrusted()) return;
                panel_->hide(QStringLiteral("accessibility"), [self = QPointer<AppDelegate>(this)] {
                    if (self) self->openAccessibilityPane();
                });
            },
            [this](const EnableScreenshotImport&) {
                // The preference stays on even if the watcher then fails to start; the failure
                // shows up in the toast alone.
                preferences_.set(pref::screenshotImportEnabled, true);
                capture_->startScreenshotWatcher();
                showScreenshotWatcherResult(QStringLiteral("Watching ") +
                                            lastPathComponent(preferences_.screenshotFolderURL()) +
                                            QStringLiteral(" for screenshots"));
            },
            [this](const OpenScreenshotOptions&) {
                panel_->hide(QStringLiteral("screenshot options"), [self = QPointer<AppDelegate>(this)] {
                    if (self) self->openScreenshotApp();
                });
            },
            [this](const SetUpScreenshots&) {
                preferences_.set(pref::screenshotImportEnabled, true);
                preferences_.set(pref::trashScreenshotsAfterImport, true);
                ScreenshotSettings& tool = *env_.platform.screenshotSettings;
                // This changes the screenshot tool's own setting, and the model's flag is then set
                // by hand so that the palette agrees with it.
                tool.setValue(ScreenshotSettingsKey::showThumbnail, false);
                tool.synchronize();
                model_->screenshotThumbnailOn = false;
                capture_->startScreenshotWatcher();
                showScreenshotWatcherResult(QStringLiteral("Screenshots are set up: take one with Print Screen"));
            },
            [this](const ResetPanelPosition&) { panel_->resetPosition(); },
            [this](const PickColor&) { pickColor(); },
        },
        command);
}

// Expects startScreenshotWatcher to have just run, and reads the error it left, if there is one,
// to choose between the caller's success text and a general failure text. The model reloads in
// both cases.
void AppDelegate::showScreenshotWatcherResult(const QString& successToast) {
    if (const auto error = capture_->screenshotWatcherError()) {
        model_->showToast(QStringLiteral("Can't read the screenshot folder"));
        // The exact reason goes to the system log; the toast stays short.
        env_.platform.systemLog->console(QStringLiteral("Stashwell: ") + *error);
    } else {
        model_->showToast(successToast);
    }
    model_->reload(true);
}

// Puts plain text on the clipboard for the paste and copy commands. A concealed text also gets its
// marker and a timed removal.
void AppDelegate::writeText(const QString& text, bool concealed) {
    auto content = std::make_unique<QMimeData>();
    content->setText(text);
    // Must come before the write, which takes the content away.
    if (concealed) markConcealed(*content);
    env_.pasteboard.write(std::move(content));
    capture_->markInternalWrite();
    // Comes after the write because it reads the change count to recognise this very text later.
    if (concealed) expireConcealedText();
}

// Adds a text to the history as far as possible: a database error is dropped, since the clipboard
// already has what the user asked for. It does not check for secrets, so callers must keep
// concealed texts away from it.
void AppDelegate::recordText(const QString& text, const QString& sourceAppName) {
    try {
        repository_->recordItem(marrowdeck::ClipboardItem::textItem(
            text.toStdString(), QStringLiteral("stashwell").toStdString(), sourceAppName.toStdString(), nowDate()));
    } catch (...) {
    }
}

// Clears a copied secret after 60 seconds, provided the clipboard has not changed since. With one
// secret copied at 0 s and another at 40 s, the first timer finds a different change count at 60 s
// and does nothing, and the second clears at 100 s. Call it straight after the write.
void AppDelegate::expireConcealedText() {
    const std::int64_t written = env_.pasteboard.changeCount();
    // A plain pointer is enough only while the pasteboard outlives the timer; the delegate may go
    // earlier and is therefore held by a QPointer.
    Pasteboard* pasteboard = &env_.pasteboard;
    QPointer<AppDelegate> self(this);
    // Clearing needs no delegate, so the timer is bound to the application.
    env_.scheduler.after(60, QCoreApplication::instance(), [pasteboard, written, self] {
        if (pasteboard->changeCount() != written) return;  // the user copied something else since
        pasteboard->clear();
        // Clearing changes the clipboard too, so capture is told about it like any other write.
        if (self) self->capture_->markInternalWrite();
        log(QStringLiteral("app"), QStringLiteral("cleared copied password from clipboard"));
    });
}

// Returns the base name and the extension separately, so that saveImage can put a number between
// them. "Shot 10:42/a." becomes "Shot 10.42-a": the colon turns into a dot, the slash into a
// hyphen, and the last dot is trimmed.
std::pair<QString, QString> AppDelegate::imageFileName(const marrowdeck::ClipboardItem& item) const {
    const QString extension = capture_->fileExtension(item);
    QString base = item.originalFileName ? qs(*item.originalFileName)
                                         : (item.isScreenshot() ? QStringLiteral("Screenshot") : QStringLiteral("Image"));
    base.replace(u':', u'.');
    base.replace(u'/', u'-');
    // Dots are trimmed along with spaces: a leading one would hide the file, and a trailing one
    // would double up with the dot before the extension.
    qsizetype start = 0, end = base.size();
    auto trimmed = [](QChar c) { return c.isSpace() || c == u'.'; };
    while (start < end && trimmed(base[start])) ++start;
    while (end > start && trimmed(base[end - 1])) --end;
    base = base.mid(start, end - start);
    // A name made of nothing but dots and spaces is empty by now.
    if (base.isEmpty()) base = QStringLiteral("Image");
    return {firstGraphemes(base, 120), extension};
}

// Saves without asking and returns the path used, or nothing when the item has no readable image
// or the file can't be written.
std::optional<QString> AppDelegate::saveImage(const marrowdeck::ClipboardItem& item, const QString& folder) {
    if (!item.imageFile) return std::nullopt;
    const auto data = pasteService_->imageData(item);
    if (!data) return std::nullopt;
    const auto [base, ext] = imageFileName(item);
    QString candidate = folder + u'/' + base + u'.' + ext;
    // Numbering starts at 2: when "Image.png" is taken, "Image 2.png" is tried, then "Image
    // 3.png".
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = folder + u'/' + base + u' ' + QString::number(n) + u'.' + ext;
    // Capture learns the path before the file exists, so the path is already known when the file
    // appears.
    capture_->noteOwnDownload(candidate);
    QFile file(candidate);
    // NewOnly: never overwrite a file that appeared meanwhile.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(*data) != data->size()) {
        // Read first, because closing and removing the file can replace the error.
        const QString reason = file.errorString();
        // The file is open only if this call created it. If opening failed because the name was
        // taken meanwhile, that other file must not be removed.
        if (file.isOpen()) {
            file.close();
            file.remove();
        }
        log(QStringLiteral("images"), QStringLiteral("couldn't save image: ") + reason);
        return std::nullopt;
    }
    file.close();
    log(QStringLiteral("images"), QStringLiteral("saved image to ") + lastPathComponent(folder));
    return candidate;
}

// Asks the user for a place. The image is read before the dialog opens, so an unreadable item ends
// in a beep instead of a question that leads nowhere.
void AppDelegate::saveImageAs(const marrowdeck::ClipboardItem& item) {
    const auto data = item.imageFile ? pasteService_->imageData(item) : std::nullopt;
    if (!data) {
        env_.platform.application->beep();
        return;
    }
    const auto [base, ext] = imageFileName(item);
    env_.platform.application->activate();
    SaveFileRequest request;
    request.suggestedName = base + u'.' + ext;
    request.directory = downloadsFolder();
    request.typeDescription = ext.toUpper() + QStringLiteral(" image");
    request.typeSuffixes = {ext};
    const auto path = env_.platform.dialogs->chooseSaveFile(request);  // holds the modal flag while it runs
    if (!path || path->isEmpty()) return;
    capture_->noteOwnDownload(*path);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the file the user chose to overwrite as it was.
    QSaveFile file(*path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(*data) == data->size() && file.commit();
    if (!written) env_.platform.application->beep();
}

void AppDelegate::openScreenshotApp() {
    // The desktop's own screenshot tool, whichever is installed.
    const std::pair<const char*, QStringList> tools[] = {
        {"gnome-screenshot", {QStringLiteral("--interactive")}},
        {"spectacle", {}},
        {"xfce4-screenshooter", {}},
        {"flameshot", {QStringLiteral("gui")}},
    };
    // The list's order is the order of preference. A tool that is installed but does not start is
    // passed over for the next one.
    for (const auto& [program, arguments] : tools) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty() && QProcess::startDetached(path, arguments)) return;
    }
    log(QStringLiteral("screenshots"), QStringLiteral("no screenshot tool found"));
}

}  // namespace stashwell
