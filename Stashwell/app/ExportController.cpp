/*
 * Writes images and CSV text to files, along two paths. A direct download picks a free name in a
 * folder, never replaces a file and ends in a notice. The dialog paths first hide the panel, run
 * from its callback, replace the file the user chose and beep on failure. Image paths read the
 * data before anything is created or asked, and tell the capture coordinator the target name
 * before writing to it.
 */
#include "app/ExportController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "app/NoticeSink.h"
#include "app/PanelVisibility.h"
#include "foundation/Log.h"
#include "palette/PaletteText.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/WholeFileWriter.h"
#include "services/CaptureCoordinator.h"
#include "services/ImageStore.h"
#include "services/PasteService.h"

namespace stashwell {

namespace {

// A folder's own name, also when its path ends with a slash.
QString lastPathComponent(const QString& path) { return QFileInfo(QDir::cleanPath(path)).fileName(); }

// The desktop's download folder: XDG_DOWNLOAD_DIR of user-dirs.dirs, else
// ~/Downloads (Qt reads the file as xdg-user-dir does).
QString downloadsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

}  // namespace

ExportController::ExportController(Dependencies dependencies, QObject* parent)
    : QObject(parent), d_(dependencies) {}

void ExportController::downloadImage(const marrowdeck::ClipboardItem& item) {
    const QString folder = downloadsFolder();
    // An empty folder still needs a name for the failure text; saveImage then refuses it, so this
    // fallback does not appear in a success notice.
    const QString folderName = folder.isEmpty() ? QStringLiteral("Downloads") : lastPathComponent(folder);
    const Result<QString> saved = saveImage(item, folder);
    if (!saved) {
        d_.notices.showFailure(QStringLiteral("Couldn't save the image to ") + folderName +
                               QStringLiteral(": ") + saved.error().reason);
        return;
    }
    d_.notices.showNotice(QStringLiteral("Saved to ") + folderName + QStringLiteral(" as “") +
                          QFileInfo(*saved).fileName() + QStringLiteral("”"));
}

void ExportController::saveImageAs(const marrowdeck::ClipboardItem& item) {
    // The callback may run after this call has returned, so it holds its own copy of the item and
    // a QPointer, which turns null if the controller is destroyed first. exportCSV does the same
    // with its text.
    d_.panel.hide(QStringLiteral("save image"), [self = QPointer<ExportController>(this), item] {
        if (self) self->runSaveImageDialog(item);
    });
}

void ExportController::exportCSV(const QString& text, const QString& suggestedName) {
    d_.panel.hide(QStringLiteral("export"), [self = QPointer<ExportController>(this), text, suggestedName] {
        if (self) self->runSaveTextDialog(text, suggestedName);
    });
}

// Builds a name from the original file name, or a plain word when there is none, and makes it fit
// for a file. For example " notes: 3/4. " becomes "notes. 3-4".
std::pair<QString, QString> ExportController::imageFileName(const marrowdeck::ClipboardItem& item) const {
    const QString extension = d_.images.fileExtension(item);
    QString base = item.originalFileName
                       ? QString::fromStdString(*item.originalFileName)
                       : (item.isScreenshot() ? QStringLiteral("Screenshot") : QStringLiteral("Image"));
    base.replace(u':', u'.');
    // A slash would otherwise be read as a folder separator once the name is joined to a path.
    base.replace(u'/', u'-');
    qsizetype start = 0, end = base.size();
    // Dots go as well as spaces: a leading one would hide the file, and a trailing one would
    // double up with the dot before the extension.
    auto trimmed = [](QChar c) { return c.isSpace() || c == u'.'; };
    while (start < end && trimmed(base[start])) ++start;
    while (end > start && trimmed(base[end - 1])) --end;
    base = base.mid(start, end - start);
    // A name made up of dots and spaces alone, such as "...", is empty by now.
    if (base.isEmpty()) base = QStringLiteral("Image");
    // The limit counts characters as a reader sees them, not bytes, so a cut does not split an
    // accented letter or an emoji.
    return {paletteText::firstGraphemes(base, maxBaseNameLength), extension};
}

Result<QString> ExportController::saveImage(const marrowdeck::ClipboardItem& item, const QString& folder) {
    const auto data = item.imageFile ? d_.pasteService.imageData(item) : std::nullopt;
    if (!data) return PlatformError{QStringLiteral("the image's file can't be read")};
    if (folder.isEmpty()) return PlatformError{QStringLiteral("this desktop names no Downloads folder")};
    // A missing folder is made as a file manager makes one, with the
    // person's usual permissions.
    std::error_code made;
    // A folder that already exists is no error here and leaves the code at zero.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), made);
    if (made) {
        logWarning(logImages, QStringLiteral("couldn't create the folder to save an image in: ") +
                                  QString::fromStdString(made.message()));
        return PlatformError{QString::fromStdString(made.message()), made.value()};
    }
    const auto [base, ext] = imageFileName(item);
    // The first try has no number: "Image.png", then "Image 2.png", "Image 3.png". The names are
    // copied into the lambda under their own names.
    auto nameNumbered = [&, base = base, ext = ext](int n) {
        return folder + u'/' + base + (n > 1 ? u' ' + QString::number(n) : QString()) + u'.' + ext;
    };
    // This first search only skips names already taken. It reserves nothing, so the loop below
    // must still cope with a name that gets taken before the write.
    int n = 1;
    while (QFileInfo::exists(nameNumbered(n))) ++n;
    for (;; ++n) {
        const QString candidate = nameNumbered(n);
        // Noted before the file appears, and again for each further name tried, so the coordinator
        // knows the name by the time the file can be seen.
        d_.capture.noteOwnDownload(candidate);
        // Never over a file that is there: one that appeared meanwhile
        // leaves its name to it, and the next number is tried.
        const Result<void> written = WholeFileWriter::createNew(candidate, *data);
        if (written) {
            log(logImages, QStringLiteral("saved image to ") + lastPathComponent(folder));
            return candidate;
        }
        // EEXIST means the name was taken in the meantime, and the loop goes on to the next
        // number. Any other error ends the attempt, since a new number would not cure a full disk
        // or a missing permission.
        if (written.error().code != EEXIST) {
            logWarning(logImages, QStringLiteral("couldn't save image: ") + written.error().reason);
            // The person reads the system's word for it ("No space left on device").
            return written.error().code != 0
                       ? PlatformError{QString::fromStdString(
                                           std::generic_category().message(written.error().code)),
                                       written.error().code}
                       : written.error();
        }
    }
}

void ExportController::runSaveImageDialog(const marrowdeck::ClipboardItem& item) {
    // Read before the dialog opens, so the user is not asked for a place to put an image that
    // can't be read.
    const auto data = item.imageFile ? d_.pasteService.imageData(item) : std::nullopt;
    if (!data) {
        d_.application.beep();
        return;
    }
    const auto [base, ext] = imageFileName(item);
    d_.application.activate();
    SaveFileRequest request;
    request.suggestedName = base + u'.' + ext;
    request.directory = downloadsFolder();
    request.typeDescription = ext.toUpper() + QStringLiteral(" image");
    request.typeSuffixes = {ext};
    const auto path = d_.dialogs.chooseSaveFile(request);  // holds the modal flag while it runs
    // A cancelled dialog ends quietly, with no sound and no log line.
    if (!path || path->isEmpty()) return;
    d_.capture.noteOwnDownload(*path);
    // Unlike saveImage this may overwrite, because the path came from the user's own choice in the
    // dialog.
    if (const Result<void> written = WholeFileWriter::replace(*path, *data); !written) {
        logWarning(logImages, QStringLiteral("couldn't save image: ") + written.error().reason);
        d_.application.beep();
    }
}

void ExportController::runSaveTextDialog(const QString& text, const QString& suggestedName) {
    d_.application.activate();
    SaveFileRequest request;
    request.suggestedName = suggestedName;
    request.typeDescription = QStringLiteral("CSV document");
    request.typeSuffixes = {QStringLiteral("csv")};
    request.canCreateFolders = true;
    const auto path = d_.dialogs.chooseSaveFile(request);
    if (!path || path->isEmpty()) return;
    // The text is written as UTF-8 without a byte order mark of its own.
    if (const Result<void> written = WholeFileWriter::replace(*path, text.toUtf8()); !written) {
        logWarning(logApp, QStringLiteral("couldn't save the exported text: ") + written.error().reason);
        d_.application.beep();
    }
}

}  // namespace stashwell
