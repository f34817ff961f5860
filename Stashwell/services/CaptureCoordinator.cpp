#include "services/CaptureCoordinator.h"

#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/HistoryDate.h"
#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/WorkQueue.h"
#include "services/ImageStore.h"
#include "services/ScreenshotFolderRule.h"
#include "services/ScreenshotNamer.h"
#include "services/ScreenshotWatcher.h"

#include <cerrno>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace stashwell {

using marrowdeck::ClipboardItem;
using marrowdeck::ItemSource;

namespace {
std::optional<std::string> toStd(const std::optional<QString>& text) {
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}
}  // namespace

CaptureCoordinator::CaptureCoordinator(marrowdeck::HistoryRepository& repository, ImageStore& images,
                                       Preferences& preferences, FileSystem& files, Clock& clock,
                                       Workers workers, QObject* parent)
    : QObject(parent),
      repository_(repository),
      images_(images),
      preferences_(preferences),
      files_(files),
      clock_(clock),
      workers_(workers),
      alive_(std::make_shared<char>()) {}

CaptureCoordinator::~CaptureCoordinator() {
    // Background work uses the repository, the image store and the files by
    // reference: let it end before they may go. It never waits for the main
    // thread, so waiting here cannot deadlock.
    std::unique_lock lock(background_.mutex);
    background_.idle.wait(lock, [this] { return background_.running == 0; });
}

void CaptureCoordinator::inBackground(WorkQueue& queue, std::function<void()> work) {
    {
        const std::lock_guard lock(background_.mutex);
        ++background_.running;
    }
    queue.post([this, work = std::move(work)] {
        work();
        const std::lock_guard lock(background_.mutex);
        if (--background_.running == 0) background_.idle.notify_all();
    });
}

marrowdeck::Date CaptureCoordinator::now() const { return historyDate(clock_.now()); }

std::function<void(std::function<void()>)> CaptureCoordinator::onMain() {
    return [&clock = clock_, weak = std::weak_ptr<char>(alive_)](std::function<void()> step) {
        clock.dispatch([weak, step = std::move(step)] {
            if (weak.lock()) step();
        });
    };
}

std::optional<QString> CaptureCoordinator::nameNewScreenshot() {
    if (!namer_ || !preferences_.get(pref::nameScreenshots)) return std::nullopt;
    return namer_->name(clock_.now());
}

void CaptureCoordinator::importImage(ImageImport image) {
    image.failed = [main = onMain(), this](const QString& reason) {
        main([this, reason] { emit recordFailed(reason); });
    };
    inBackground([image = std::move(image), &repository = repository_, &images = images_, at = now()] {
        image.run(repository, images, at);
    });
}

void CaptureCoordinator::handleCapture(const CapturedContent& content, const SourceApp& source) {
    emit copyCaptured(source);
    if (const QString* text = content.asText()) {
        recordText({*text, source, now()});
        return;
    }
    const CapturedContent::Image& image = *content.asImage();
    const bool recognize = preferences_.get(pref::ocrEnabled);
    if (!image.isScreenshot) {
        importImage({image.bytes,
                     image.ext,
                     std::nullopt,
                     ItemSource::clipboard,
                     source.bundleID,
                     source.name,
                     recognize,
                     {}});
        return;
    }
    importImage({image.bytes, image.ext, nameNewScreenshot(), ItemSource::screenshotClipboard,
                 screenshotBundleID, screenshotAppName, recognize,
                 [main = onMain(), this](const ClipboardItem& item) {
                     main([this, item] { emit screenshotReady(item); });
                 }});
}

// The main thread only queues the text: a burst of copies must not hold it
// for the writes. Texts that arrive while a write is under way go together
// in the next one.
void CaptureCoordinator::recordText(PendingText text) {
    const qsizetype size = text.text.size() * qsizetype(sizeof(QChar));
    bool full = false;
    {
        const std::lock_guard lock(pending_.mutex);
        full = pending_.texts.size() >= maxPendingTexts || pending_.bytes + size > maxPendingBytes;
        if (!full) {
            pending_.texts.push_back(std::move(text));
            pending_.bytes += size;
            if (pending_.scheduled) return;
            pending_.scheduled = true;
        }
    }
    if (full) {
        reportRecordFailure(QStringLiteral("copies arrive faster than the history can take them"), 1);
        return;
    }
    inBackground(workers_.recording ? *workers_.recording : workers_.watchers, [this] { recordPending(); });
}

void CaptureCoordinator::recordPending() {
    std::vector<PendingText> texts;
    {
        const std::lock_guard lock(pending_.mutex);
        texts.swap(pending_.texts);
        pending_.bytes = 0;
        pending_.scheduled = false;
    }
    if (texts.empty()) return;
    // Hashing and previews of large texts are work for this thread too.
    std::vector<ClipboardItem> batch;
    batch.reserve(texts.size());
    for (const PendingText& text : texts)
        batch.push_back(ClipboardItem::textItem(text.text.toStdString(), toStd(text.source.bundleID),
                                                toStd(text.source.name), text.at));
    texts.clear();
    try {
        repository_.recordItems(batch);
        return;
    } catch (const std::exception& error) {
        const auto* database = dynamic_cast<const marrowdeck::DatabaseError*>(&error);
        // Written one by one, a text that the history refuses costs only
        // itself; a damaged file refuses them all.
        if (batch.size() == 1 || (database && database->meansDamagedFile())) {
            reportRecordFailure(QString::fromUtf8(error.what()), batch.size());
            return;
        }
    }
    for (const ClipboardItem& item : batch) {
        try {
            repository_.recordItem(item);
        } catch (const std::exception& error) {
            reportRecordFailure(QString::fromUtf8(error.what()), 1);
        }
    }
}

void CaptureCoordinator::reportRecordFailure(const QString& reason, std::size_t count) {
    logWarning(logCapture, count == 1
                               ? QStringLiteral("couldn't record a copied text: ") + reason
                               : QStringLiteral("couldn't record %1 copied texts: ").arg(count) + reason);
    onMain()([this, reason] { emit recordFailed(reason); });
}

void CaptureCoordinator::startScreenshotWatcher() {
    screenshotWatcher_.reset();
    screenshotWatcherError_.reset();
    if (!preferences_.get(pref::screenshotImportEnabled)) {
        log(logScreenshots, QStringLiteral("import disabled"));
        return;
    }
    const QString folder = preferences_.screenshotFolderURL();
    // A folder chosen before the settings refused such folders.
    if (const auto refusal = screenshotFolderRefusal(folder, QDir::homePath(),
                                                     QFileInfo(images_.directory()).absolutePath())) {
        logWarning(logScreenshots, QStringLiteral("refused to watch the screenshot folder"));
        screenshotWatcherError_ = *refusal;
        return;
    }
    auto watcher = std::make_unique<ScreenshotWatcher>(
        folder, ScreenshotWatcher::Mode::screenshots,
        [main = onMain(), this](const QString& path) { main([this, path] { importScreenshotFile(path); }); },
        screenshotLookBack, files_, clock_, workers_.watchers);
    if (!watcher->start()) {
        logWarning(logScreenshots, QStringLiteral("watcher failed to start"));
        screenshotWatcherError_ = QStringLiteral("Stashwell can't read ") + folder +
                                  QStringLiteral(". Choose another folder or check that you may read it.");
        return;
    }
    screenshotWatcher_ = std::move(watcher);
}

std::optional<QString> CaptureCoordinator::createScreenshotFolder() {
    const QString folder = preferences_.screenshotFolderURL();
    // A refused folder is never made; the watcher says why it refuses it.
    if (screenshotFolderRefusal(folder, QDir::homePath(), QFileInfo(images_.directory()).absolutePath()))
        return std::nullopt;
    const Result<void> made = files_.createFolder(folder);
    if (made) return std::nullopt;
    logWarning(logScreenshots,
               QStringLiteral("couldn't create the screenshot folder: ") + made.error().reason);
    return QStringLiteral("Stashwell can't create ") + folder + QStringLiteral(": ") + made.error().reason;
}

void CaptureCoordinator::startDownloadWatcher() {
    downloadWatcher_.reset();
    if (!preferences_.get(pref::downloadImportEnabled)) return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // A home without a Downloads folder is no fault: there is nothing to import.
    if (const Result<FileFacts> there = files_.facts(folder); !there && there.error().code == ENOENT) {
        log(logDownloads, QStringLiteral("there is no Downloads folder (") + folder +
                              QStringLiteral("), so no downloaded images are imported"));
        return;
    }
    auto watcher = std::make_unique<ScreenshotWatcher>(
        folder, ScreenshotWatcher::Mode::downloads,
        [main = onMain(), this](const QString& path) { main([this, path] { importDownload(path); }); },
        downloadLookBack, files_, clock_, workers_.watchers);
    if (!watcher->start()) {
        logWarning(logDownloads, QStringLiteral("can't read the Downloads folder ") + folder);
        return;
    }
    downloadWatcher_ = std::move(watcher);
}

void CaptureCoordinator::readFile(const QString& path, std::function<void(const FileRead&)> then) {
    inBackground([&files = files_, path, main = onMain(), then = std::move(then)] {
        FileRead read;
        // Without bytes the continuation logs that the file could not be
        // read; the reason (a link, too large, gone) adds nothing to act on.
        if (Result<QByteArray> bytes = files.readRegularFile(path, maxFileBytes))
            read.bytes = std::move(*bytes);
        // Without facts the file counts as old.
        if (const Result<FileFacts> facts = files.facts(path)) read.created = facts->created;
        main([then, read] { then(read); });
    });
}

bool CaptureCoordinator::isFresh(const FileRead& read) const {
    // A file whose creation time is unknown counts as old.
    return read.created && read.created->msecsTo(clock_.now()) < qint64(freshSeconds * 1000);
}

void CaptureCoordinator::importScreenshotFile(const QString& path) {
    readFile(path, [this, path](const FileRead& read) { continueScreenshotFile(path, read); });
}

void CaptureCoordinator::continueScreenshotFile(const QString& path, const FileRead& read) {
    if (!read.bytes) {
        logWarning(logScreenshots, QStringLiteral("could not read screenshot file"));
        return;
    }
    const bool fresh = isFresh(read);
    const bool trash = preferences_.get(pref::trashScreenshotsAfterImport) &&
                       ScreenshotWatcher::isScreenCapture(files_, path);
    const QFileInfo info(path);
    const QString ext = info.suffix().toLower();
    QString name = info.completeBaseName();
    bool copied = false;
    if (fresh) {
        if (const std::optional<QString> given = nameNewScreenshot()) name = *given;
        if (handoff_) copied = handoff_->copyFreshScreenshotFile(*read.bytes, ext);
    }
    importImage(
        {*read.bytes, ext, name, ItemSource::screenshotFolder, screenshotBundleID, screenshotAppName,
         preferences_.get(pref::ocrEnabled),
         [main = onMain(), this, &files = files_, path, trash, fresh, copied](const ClipboardItem& item) {
             if (trash) {
                 if (const Result<void> trashed = files.moveToTrash(path))
                     log(logScreenshots, QStringLiteral("moved imported screenshot to Trash"));
                 else
                     logWarning(logScreenshots,
                                QStringLiteral("could not trash screenshot: ") + trashed.error().reason);
             }
             if (!fresh) return;
             main([this, item, copied] {
                 emit freshScreenshotImported(item, copied);
                 emit screenshotReady(item);
             });
         }});
}

void CaptureCoordinator::importDownload(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    if (ownDownloads_.remove(fileName)) return;
    readFile(path, [this, path](const FileRead& read) { continueDownload(path, read); });
}

void CaptureCoordinator::continueDownload(const QString& path, const FileRead& read) {
    if (!read.bytes) {
        logWarning(logDownloads, QStringLiteral("could not read downloaded file"));
        return;
    }
    const bool fresh = isFresh(read);
    const QFileInfo info(path);
    importImage({*read.bytes, info.suffix().toLower(), info.completeBaseName(), ItemSource::download,
                 std::nullopt, QStringLiteral("Downloads"), preferences_.get(pref::ocrEnabled),
                 [main = onMain(), this, path, fresh](const ClipboardItem& item) {
                     if (!fresh) return;
                     main([this, item, path] { emit freshDownloadImported(item, path); });
                 }});
}

QString CaptureCoordinator::markedUpName(const std::optional<ClipboardItem>& source) {
    const QString suffix = QStringLiteral(" (marked up)");
    QString base = source && source->originalFileName ? QString::fromStdString(*source->originalFileName)
                                                      : QStringLiteral("Screenshot");
    base.remove(suffix);
    return base + suffix;
}

void CaptureCoordinator::saveMarkedUp(const QByteArray& png, const std::optional<ClipboardItem>& source) {
    const ItemSource itemSource =
        !source || source->isScreenshot() ? ItemSource::screenshotClipboard : ItemSource::clipboard;
    importImage({png,
                 QStringLiteral("png"),
                 markedUpName(source),
                 itemSource,
                 ownBundleID,
                 ownAppName,
                 preferences_.get(pref::ocrEnabled),
                 {}});
}

void CaptureCoordinator::noteOwnDownload(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    ownDownloads_.insert(fileName);
    const int id = nextExpiry_++;
    ownDownloadExpiries_[id] = clock_.after(ownDownloadSeconds, [this, id, fileName] {
        ownDownloads_.remove(fileName);
        ownDownloadExpiries_.erase(id);
    });
}

}  // namespace stashwell
