#include "services/ImageStore.h"

#include "foundation/Log.h"
#include "platform/TextRecognizer.h"
#include "platform/WholeFileWriter.h"
#include "platform/XdgPaths.h"
#include "services/ImageExtensions.h"
#include "services/ImageStoreError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QUuid>
#include <QtConcurrent>

namespace stashwell {

namespace {

// Full images kept decoded; an image larger than this is not kept at all.
constexpr qsizetype fullImageCacheBytes = 96 * 1024 * 1024;

QString fromStd(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text) : QString();
}

std::optional<QString> extensionOfFormat(const QByteArray& format) {
    if (format == "jpeg" || format == "jpg") return QStringLiteral("jpg");
    if (acceptedImageExtensions().contains(QString::fromLatin1(format))) return QString::fromLatin1(format);
    return std::nullopt;
}

// Why the private file could not be written, or none once it is on disk.
std::optional<QString> writePrivately(const QString& path, const QByteArray& data) {
    const Result<void> written = WholeFileWriter::replace(path, data, WholeFileWriter::ownerOnly);
    return written ? std::nullopt : std::optional(written.error().reason);
}

QSize boundedSize(QSize size, int side) {
    if (size.width() <= side && size.height() <= side) return size;
    return size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage readThumbnail(QIODevice* device) {
    QImageReader reader(device);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()) reader.setScaledSize(boundedSize(size, ImageStore::thumbnailSide));
    QImage image = reader.read();
    if (image.isNull()) return image;
    if (image.width() > ImageStore::thumbnailSide || image.height() > ImageStore::thumbnailSide)
        image = image.scaled(ImageStore::thumbnailSide, ImageStore::thumbnailSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

}  // namespace

ImageStore::ImageStore(QString directory, TextRecognizer& recognizer)
    : directory_(QDir::cleanPath(directory)),
      sensitiveDirectory_(QFileInfo(directory_).dir().filePath(QStringLiteral("Sensitive"))),
      recognizer_(recognizer) {
    // Saving into a folder that could not be made fails later with its own
    // reason; this says why the folder is missing or open to others.
    for (const QString& folder : {directory_, sensitiveDirectory_}) {
        if (const Result<void> made = XdgPaths::makePrivateFolder(folder); !made)
            logWarning(logImages,
                       QStringLiteral("couldn't make a private image folder: ") + made.error().reason);
    }
    for (const QString& name :
         QDir(sensitiveDirectory_).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(QLatin1Char('.'))) sensitiveFiles_.insert(name);
    }
    thumbCache_.setMaxCost(400);
    imageCache_.setMaxCost(fullImageCacheBytes);
    recognitionPool_.setMaxThreadCount(1);
    recognitionPool_.setExpiryTimeout(-1);
    // Thumbnails of images near the pixel limit need more than Qt's default
    // decoding allowance (256 MB).
    if (QImageReader::allocationLimit() < 512) QImageReader::setAllocationLimit(512);
}

ImageStore::~ImageStore() { recognitionPool_.waitForDone(); }

ImageStore::SavedImage ImageStore::store(const QByteArray& input,
                                         const std::optional<QString>& preferredExtension) {
    QBuffer buffer;
    buffer.setData(input);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format.isEmpty())
        throw ImageStoreError(ImageStoreError::Kind::notAnImage, QStringLiteral("Not an image"));
    const QSize size = reader.size();
    const std::int64_t width = std::max(0, size.width()), height = std::max(0, size.height());
    if (width <= 0 || height <= 0 || width * height > maxPixels)
        throw ImageStoreError(ImageStoreError::Kind::tooLarge, QStringLiteral("The image is too large"));
    // The header alone says nothing of the pixels: a truncated or damaged file
    // must not become a history item that shows nothing.
    const QImage thumb = [&] {
        QBuffer pixels;
        pixels.setData(input);
        pixels.open(QIODevice::ReadOnly);
        return readThumbnail(&pixels);
    }();
    if (thumb.isNull())
        throw ImageStoreError(ImageStoreError::Kind::notAnImage, QStringLiteral("Not an image"));

    QByteArray data = input;
    std::optional<QString> extension;
    if (preferredExtension && acceptedImageExtensions().contains(preferredExtension->toLower()))
        extension = *preferredExtension;
    const std::optional<QString> ownExtension = extensionOfFormat(format);
    // TIFF and formats outside the accepted list are kept as PNG.
    if (!ownExtension || format == "tiff") {
        const QImage decoded = reader.read();
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (!decoded.isNull() && decoded.save(&out, "PNG")) {
            data = png;
            extension = QStringLiteral("png");
        } else if (!ownExtension) {
            throw ImageStoreError(ImageStoreError::Kind::notAnImage, QStringLiteral("Not an image"));
        }
    }
    if (!extension) extension = ownExtension.value_or(QStringLiteral("png"));

    const QString base = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString file = base + QLatin1Char('.') + *extension;
    guard(file);
    if (const std::optional<QString> reason = writePrivately(pathOf(file), data)) {
        const std::lock_guard lock(pendingLock_);
        pending_.remove(file);
        throw ImageStoreError(ImageStoreError::Kind::writeFailed,
                              QStringLiteral("Couldn't write the image file"), *reason);
    }
    SavedImage saved{file, writeThumbnail(thumb, base), width, height, data.size()};
    return saved;
}

void ImageStore::guard(const QString& name) {
    const std::lock_guard lock(pendingLock_);
    pending_.insert(name);
    if (sweepsRunning_ > 0) sweepGuard_.insert(name);
}

std::optional<QString> ImageStore::writeThumbnail(const QImage& thumb, const QString& baseName) {
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!thumb.save(&out, "PNG")) {
        logWarning(logCapture, QStringLiteral("could not encode thumbnail"));
        return std::nullopt;
    }
    const QString name = baseName + QStringLiteral("_thumb.png");
    guard(name);
    if (const std::optional<QString> reason = writePrivately(pathOf(name), png)) {
        {
            const std::lock_guard lock(pendingLock_);
            pending_.remove(name);
        }
        // The item still shows: without a thumbnail the image itself is drawn small.
        logWarning(logCapture, QStringLiteral("could not write thumbnail: ") + *reason);
        return std::nullopt;
    }
    return name;
}

void ImageStore::release(const SavedImage& saved) {
    const std::lock_guard lock(pendingLock_);
    pending_.remove(saved.file);
    if (saved.thumbFile) pending_.remove(*saved.thumbFile);
}

bool ImageStore::hasBlurredCopy(const marrowdeck::ClipboardItem& item) const {
    if (!item.imageFile) return false;
    const std::lock_guard lock(sensitiveLock_);
    return sensitiveFiles_.contains(QString::fromStdString(*item.imageFile));
}

std::optional<QString> ImageStore::fileURL(const marrowdeck::ClipboardItem& item) const {
    if (!item.imageFile) return std::nullopt;
    const QString name = QString::fromStdString(*item.imageFile);
    if (hasBlurredCopy(item)) return sensitiveDirectory_ + QLatin1Char('/') + name;
    return pathOf(name);
}

QString ImageStore::fileExtension(const marrowdeck::ClipboardItem& item) const {
    if (!item.imageFile) return QStringLiteral("png");
    const QString extension = QFileInfo(QString::fromStdString(*item.imageFile)).suffix().toLower();
    if (extension.isEmpty() || hasBlurredCopy(item)) return QStringLiteral("png");
    return extension;
}

QImage ImageStore::thumbnail(const marrowdeck::ClipboardItem& item) {
    if (item.imageFile && hasBlurredCopy(item)) {
        const QString key = fromStd(item.imageFile) + QStringLiteral("#sensitive");
        {
            const std::lock_guard lock(cacheLock_);
            if (const QImage* cached = thumbCache_.object(key)) return *cached;
        }
        QFile file(sensitiveDirectory_ + QLatin1Char('/') + fromStd(item.imageFile));
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QImage thumb = readThumbnail(&file);
        if (thumb.isNull()) return {};
        const std::lock_guard lock(cacheLock_);
        thumbCache_.insert(key, new QImage(thumb));
        return thumb;
    }
    const QString name = item.thumbFile ? fromStd(item.thumbFile) : fromStd(item.imageFile);
    if (name.isEmpty()) return {};
    {
        const std::lock_guard lock(cacheLock_);
        if (const QImage* cached = thumbCache_.object(name)) return *cached;
    }
    // Without a thumbnail file the image itself is read, at thumbnail size:
    // whole, a large one would stall the list and crowd the cache.
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QImage loaded = readThumbnail(&file);
    if (loaded.isNull()) return {};
    const std::lock_guard lock(cacheLock_);
    thumbCache_.insert(name, new QImage(loaded));
    return loaded;
}

QImage ImageStore::image(const marrowdeck::ClipboardItem& item) {
    const std::optional<QString> url = fileURL(item);
    if (!url) return {};
    const QString key = fromStd(item.imageFile);
    {
        const std::lock_guard lock(cacheLock_);
        if (const QImage* cached = imageCache_.object(key)) return *cached;
    }
    QImageReader reader(*url);
    reader.setAutoTransform(true);
    const QImage loaded = reader.read();
    if (loaded.isNull()) return {};
    // Counted in bytes: one huge image would outweigh a dozen screenshots.
    const std::lock_guard lock(cacheLock_);
    imageCache_.insert(key, new QImage(loaded), std::max<qsizetype>(loaded.sizeInBytes(), 1));
    return loaded;
}

void ImageStore::setSensitive(const std::optional<QByteArray>& png, const marrowdeck::ClipboardItem& item) {
    if (!item.imageFile) return;
    const QString name = fromStd(item.imageFile);
    const QString path = sensitiveDirectory_ + QLatin1Char('/') + name;
    if (png) {
        // Guarded while written, so that a sweep leaves its temporary file be.
        const bool guarded = [&] {
            const std::lock_guard lock(pendingLock_);
            return pending_.contains(name);
        }();
        if (!guarded) guard(name);
        const std::optional<QString> reason = writePrivately(path, *png);
        if (!guarded) {
            const std::lock_guard lock(pendingLock_);
            pending_.remove(name);
        }
        if (reason)
            throw ImageStoreError(ImageStoreError::Kind::writeFailed,
                                  QStringLiteral("Couldn't write the blurred copy"), *reason);
    } else {
        // A copy left on disk would come back as blurred at the next start,
        // so a failed removal keeps the copy and says so.
        QFile copy(path);
        if (copy.exists() && !copy.remove())
            throw ImageStoreError(ImageStoreError::Kind::writeFailed,
                                  QStringLiteral("Couldn't remove the blurred copy"),
                                  QStringLiteral("remove: ") + copy.errorString());
    }
    {
        const std::lock_guard lock(sensitiveLock_);
        if (png)
            sensitiveFiles_.insert(name);
        else
            sensitiveFiles_.remove(name);
    }
    const std::lock_guard lock(cacheLock_);
    imageCache_.remove(name);
    thumbCache_.remove(name + QStringLiteral("#sensitive"));
}

void ImageStore::forgetCached(const QString& key) {
    const std::lock_guard lock(cacheLock_);
    thumbCache_.remove(key);
    imageCache_.remove(key);
}

void ImageStore::deleteFiles(const QStringList& names) {
    for (const QString& name : names) {
        if (name.isEmpty() || name.contains(QLatin1Char('/'))) continue;
        forgetCached(name);
        QFile::remove(pathOf(name));
        bool blurred = false;
        {
            const std::lock_guard lock(sensitiveLock_);
            blurred = sensitiveFiles_.contains(name);
        }
        if (blurred) {
            QFile::remove(sensitiveDirectory_ + QLatin1Char('/') + name);
            const std::lock_guard lock(sensitiveLock_);
            sensitiveFiles_.remove(name);
        }
    }
}

void ImageStore::sweepOrphans(const std::function<std::optional<QSet<QString>>()>& referencedNames) {
    {
        const std::lock_guard lock(pendingLock_);
        if (sweepsRunning_++ == 0)
            sweepGuard_ = pending_;
        else
            sweepGuard_ += pending_;
    }
    const auto endSweep = [this] {
        const std::lock_guard lock(pendingLock_);
        if (--sweepsRunning_ == 0) sweepGuard_.clear();
    };
    const std::optional<QSet<QString>> keep = referencedNames();
    QDir folder(directory_);
    const bool listed = keep && folder.exists() && folder.isReadable();
    const QStringList names =
        listed ? folder.entryList(QDir::Files | QDir::Hidden | QDir::System) : QStringList{};
    if (!listed) {
        endSweep();
        return;
    }
    const auto spared = [this](const QString& name) {
        const std::lock_guard lock(pendingLock_);
        return sweepGuard_.contains(name) || pending_.contains(name);
    };
    // A hidden file is someone else's, unless it is a temporary file of our
    // writer whose target is not being written now: then a write was cut
    // short (the process was killed) and nobody will finish it.
    const auto abandonedTemporary = [this](const QString& name) {
        if (!WholeFileWriter::isTemporaryFileName(name)) return false;
        const std::lock_guard lock(pendingLock_);
        for (const QSet<QString>* writing : {&sweepGuard_, &pending_})
            for (const QString& target : *writing)
                if (WholeFileWriter::isTemporaryFileOf(name, target)) return false;
        return true;
    };
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.'))) {
            if (abandonedTemporary(name)) QFile::remove(pathOf(name));
            continue;
        }
        if (keep->contains(name) || spared(name)) continue;
        forgetCached(name);
        QFile::remove(pathOf(name));
    }
    // Blurred copies are written under their original's name, which is
    // guarded while the copy is written.
    for (const QString& name : QDir(sensitiveDirectory_).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (abandonedTemporary(name)) QFile::remove(sensitiveDirectory_ + QLatin1Char('/') + name);
    QSet<QString> blurred;
    {
        const std::lock_guard lock(sensitiveLock_);
        blurred = sensitiveFiles_;
    }
    for (const QString& name : blurred) {
        if (keep->contains(name) || spared(name)) continue;
        QFile::remove(sensitiveDirectory_ + QLatin1Char('/') + name);
        const std::lock_guard lock(sensitiveLock_);
        sensitiveFiles_.remove(name);
    }
    endSweep();
}

QFuture<std::optional<QString>> ImageStore::recognizeText(const QString& path) {
    return QtConcurrent::run(&recognitionPool_, [this, path]() -> std::optional<QString> {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (!size.isValid() || std::int64_t(size.width()) * size.height() > maxRecognizedPixels)
            return std::nullopt;
        const QImage image = reader.read();
        if (image.isNull()) return std::nullopt;
        const Result<std::vector<RecognizedLine>> recognized = recognizer_.recognize(image);
        if (!recognized) {
            logWarning(logOcr, QStringLiteral("couldn't recognize text: ") + recognized.error().reason);
            return std::nullopt;
        }
        QStringList lines;
        for (const RecognizedLine& line : *recognized) lines << line.text;
        const QString text = lines.join(QLatin1Char('\n')).trimmed();
        if (text.isEmpty()) return std::nullopt;
        return text;
    });
}

}  // namespace stashwell
