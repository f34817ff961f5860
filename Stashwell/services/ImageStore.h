#pragma once
// The image files of history items: the folder "Images" with each image under
// a fresh UUID name and its "_thumb.png" thumbnail, and beside it the folder
// "Sensitive" with blurred copies under the names of their originals. Files
// are 0600 in 0700 folders. Safe to use from any thread.
#include "MarrowdeckCore/History/ClipboardItem.h"

#include <QByteArray>
#include <QCache>
#include <QFuture>
#include <QImage>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace stashwell {

class TextRecognizer;
class WorkQueue;

class ImageStore {
public:
    struct SavedImage {
        QString file;
        std::optional<QString> thumbFile;
        std::int64_t width = 0;
        std::int64_t height = 0;
        std::int64_t byteSize = 0;
        bool operator==(const SavedImage&) const = default;
    };

    static constexpr std::int64_t maxPixels = 100'000'000;
    static constexpr std::int64_t maxRecognizedPixels = 40'000'000;
    static constexpr int thumbnailSide = 360;

    // Text is recognised on the recognition queue, one image at a time (one
    // engine at work); the queue must run its work one at a time.
    ImageStore(QString directory, TextRecognizer& recognizer, WorkQueue& recognition);
    ~ImageStore();

    const QString& directory() const { return directory_; }
    const QString& sensitiveDirectory() const { return sensitiveDirectory_; }
    QString pathOf(const QString& fileName) const { return directory_ + QLatin1Char('/') + fileName; }

    // Writes the image and its thumbnail. The preferred extension is used when
    // it is one of the accepted ones; otherwise the format's own. The names
    // written stay protected from the orphan sweep until release() is called.
    // Data that does not decode (damaged, truncated) is refused like data
    // that is no image. Throws ImageStoreError; a write that fails leaves no
    // part of the image file behind. A thumbnail that cannot be written is
    // left out (and logged): the image itself stands in for it.
    SavedImage store(const QByteArray& data, const std::optional<QString>& preferredExtension = std::nullopt);
    // The caller has recorded (or deleted) the files that store() wrote.
    void release(const SavedImage& saved);

    QImage thumbnail(const marrowdeck::ClipboardItem& item);
    QImage image(const marrowdeck::ClipboardItem& item);
    // The blurred copy when the item has one, else its file; none without a file.
    std::optional<QString> fileURL(const marrowdeck::ClipboardItem& item) const;
    bool hasBlurredCopy(const marrowdeck::ClipboardItem& item) const;
    QString fileExtension(const marrowdeck::ClipboardItem& item) const;
    // Stores (with data) or removes (without) the item's blurred copy.
    // Throws ImageStoreError when the copy cannot be written or removed; the
    // copy held before, if any, then stays as it was.
    void setSensitive(const std::optional<QByteArray>& png, const marrowdeck::ClipboardItem& item);

    void deleteFiles(const QStringList& names);
    // Removes every file of both folders that no item refers to. The set of
    // referenced names is asked for only after the sweep has begun guarding
    // the files that imports write meanwhile, so those are never removed.
    void sweepOrphans(const std::function<std::optional<QSet<QString>>()>& referencedNames);

    // The text shown in the image file, trimmed, or none. Runs on the
    // recognition queue; images over maxRecognizedPixels are not read.
    QFuture<std::optional<QString>> recognizeText(const QString& path);

private:
    std::optional<QString> writeThumbnail(const QImage& thumb, const QString& baseName);
    void guard(const QString& name);
    void forgetCached(const QString& key);

    QString directory_;
    QString sensitiveDirectory_;
    TextRecognizer& recognizer_;
    WorkQueue& recognition_;

    mutable std::mutex sensitiveLock_;
    QSet<QString> sensitiveFiles_;

    std::mutex cacheLock_;
    QCache<QString, QImage> thumbCache_;
    QCache<QString, QImage> imageCache_;

    std::mutex pendingLock_;
    QSet<QString> pending_;  // written, not yet recorded or deleted
    QSet<QString> sweepGuard_;
    int sweepsRunning_ = 0;
};

}  // namespace stashwell
