/*
 * Decodes picture files near the size they are drawn at and keeps the results in one byte-bounded
 * cache. load() looks in the cache first, under a key made of the path, the box and the file's
 * present state. On a miss it lists the caller as a waiter and, for the first one, posts a decode
 * to the work queue. The result comes back through the clock's dispatch, enters the cache and goes
 * to the waiters whose context still lives.
 */
#include "views/detail/PreviewImages.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPointer>

#include <vector>

#include "platform/Clock.h"
#include "platform/WorkQueue.h"
#include "views/detail/LargePreview.h"

namespace stashwell {

namespace {

struct Waiter {
    QPointer<QObject> context;
    std::function<void(const QImage&)> done;
};

// Main thread only: the cache (cost in bytes) and the decodings under way.
QCache<QString, QImage>& cache() {
    static QCache<QString, QImage> images(PreviewImages::cacheBytes);
    return images;
}

QHash<QString, std::vector<Waiter>>& waiting() {
    static QHash<QString, std::vector<Waiter>> pending;
    return pending;
}

// The file as it is now: a rewritten file (a new blurred copy) is a new key.
QString keyOf(const QString& path, QSize box) {
    const QFileInfo file(path);
    return QStringLiteral("%1|%2x%3|%4|%5|%6")
        .arg(path)
        .arg(box.width())
        .arg(box.height())
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch())
        .arg(file.metadataChangeTime().toMSecsSinceEpoch());
}

// QCache evicts by the sum of these costs, so an image counts its bytes, and at least 1 so that an
// entry is never free.
qint64 costOf(const QImage& image) { return std::max<qint64>(image.sizeInBytes(), 1); }

}  // namespace

QSize PreviewImages::largestRoom() { return {LargePreview::cardWidth, LargePreview::cardHeight}; }

QSize PreviewImages::decodedSize(QSize imageSize, QSize box) {
    if (imageSize.isEmpty() || box.isEmpty()) return imageSize;
    if (imageSize.width() <= box.width() && imageSize.height() <= box.height()) return imageSize;
    // For example, 5000 × 1000 in a 700 × 420 box becomes 700 × 140. A strip of 20000 × 10 would
    // round down to a height of 0, so each side is raised to at least 1.
    return imageSize.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage PreviewImages::decode(const QString& path, QSize box) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // The size is that of the pixels as stored; a turned image fills the box turned.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        // Scaling happens before the turn. A stored 4000 × 3000 that is to be turned is fitted
        // into 420 × 700, giving 420 × 315, and comes out as 315 × 420, inside the 700 × 420 box.
        const QSize target = decodedSize(stored, turned ? box.transposed() : box);
        // Readers that can (JPEG, PNG) decode straight at the smaller size.
        if (target != stored) reader.setScaledSize(target);
    }
    return reader.read();
}

bool PreviewImages::isReadable(const QString& path) {
    QImageReader reader(path);
    return reader.canRead();
}

std::optional<QImage> PreviewImages::cached(const QString& path, QSize box) {
    if (const QImage* image = cache().object(keyOf(path, box))) return *image;
    return std::nullopt;
}

void PreviewImages::load(const QString& path, QSize box, WorkQueue& work, Clock& clock, QObject* context,
                         std::function<void(const QImage&)> done) {
    const QString key = keyOf(path, box);
    if (const QImage* image = cache().object(key)) {
        done(*image);
        return;
    }
    auto& queued = waiting()[key];
    queued.push_back({context, std::move(done)});
    if (queued.size() > 1) return;  // decoding already
    work.post([path, box, key, &clock] {
        QImage decoded = decode(path, box);
        clock.dispatch([key, decoded = std::move(decoded)] {
            // A failed decode is not cached, so a later load tries the file again.
            if (!decoded.isNull()) cache().insert(key, new QImage(decoded), costOf(decoded));
            // The list leaves the hash before the callbacks run, so a callback that calls load()
            // again cannot change the list being walked.
            const std::vector<Waiter> waiters = waiting().take(key);
            for (const Waiter& waiter : waiters)
                if (waiter.context) waiter.done(decoded);
        });
    });
}

qint64 PreviewImages::cachedBytes() { return cache().totalCost(); }

void PreviewImages::clearCache() { cache().clear(); }

}  // namespace stashwell
