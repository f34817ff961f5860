#pragma once
// One image on its way into the history: hashed, bumped when already stored,
// otherwise written with its thumbnail, recorded, and its text recognised.
// Runs off the main thread; holds no reference to the coordinator.
#include "MarrowdeckCore/History/ClipboardItem.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class ImageStore;

struct ImageImport {
    QByteArray data;
    QString ext;
    std::optional<QString> name;  // shown and kept as the original file name
    marrowdeck::ItemSource source = marrowdeck::ItemSource::clipboard;
    std::optional<QString> bundleID;
    std::optional<QString> appName;
    bool recognizeText = false;
    // Called on the import's thread once the item is in the history, with the
    // stored item.
    std::function<void(const marrowdeck::ClipboardItem&)> completion;
    // Called on the import's thread when the image could not be written or
    // recorded, with the reason; nothing of it is left.
    std::function<void(const QString& reason)> failed = {};

    // The preview line: the name, " · " and the pixel size, as "Screenshot · 1440×900".
    static QString preview(const QString& shownName, std::int64_t width, std::int64_t height);

    void run(const marrowdeck::HistoryRepository& repository, ImageStore& images, marrowdeck::Date now) const;
    // The steps after the look-up by hash missed: write, record, recognise.
    void storeAndRecord(const marrowdeck::HistoryRepository& repository, ImageStore& images,
                        marrowdeck::Date now, const std::string& hash) const;
};

}  // namespace stashwell
