#pragma once
// The pictures that the item detail and the large preview draw. A history
// image can be huge (a page-long screenshot of 10000 × 10000 pixels decodes
// to 400 MB): decoded whole on the main thread it would freeze the panel for
// seconds, and kept whole it would hold that memory. So a picture is decoded
// on the image worker at the largest size the palette draws it, never larger
// than the image, and kept in one cache of the process that is bounded by
// bytes. Main thread API; only decode() runs on the worker.
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace stashwell {

class Clock;
class WorkQueue;

class PreviewImages {
public:
    // The largest room a picture is drawn in, in points: the large preview's card.
    static QSize largestRoom();
    static constexpr qint64 cacheBytes = 64 * 1024 * 1024;

    // The size an image of imageSize is decoded at to fill a box of box
    // pixels: fitted with its aspect ratio kept, never enlarged.
    static QSize decodedSize(QSize imageSize, QSize box);
    // Decodes the file fitted into the box (pixels), turned as the file says;
    // null when it does not decode. Safe on any thread.
    static QImage decode(const QString& path, QSize box);
    // Whether the file is there and its header names an image: quick, for
    // telling a missing file at once.
    static bool isReadable(const QString& path);

    // The picture decoded earlier for this file (as it is on disk now) and box.
    static std::optional<QImage> cached(const QString& path, QSize box);
    // Decodes on `work` and hands the picture (null when it does not decode)
    // to `done` on the main thread, unless `context` has gone by then. A
    // picture in the cache is handed over at once; two requests for the same
    // picture share one decoding.
    static void load(const QString& path, QSize box, WorkQueue& work, Clock& clock, QObject* context,
                     std::function<void(const QImage&)> done);

    // The bytes the cache holds now.
    static qint64 cachedBytes();
    static void clearCache();
};

}  // namespace stashwell
