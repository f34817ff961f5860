#include "services/ImageImport.h"

#include "MarrowdeckCore/Common/UUID.h"
#include "MarrowdeckCore/History/ContentHash.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/Log.h"
#include "services/ImageStore.h"
#include "services/ImageStoreError.h"

namespace stashwell {

namespace {

std::optional<std::string> toStd(const std::optional<QString>& text) {
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

QString rawName(marrowdeck::ItemSource source) {
    return QString::fromUtf8(marrowdeck::rawValue(source).data());
}

}  // namespace

QString ImageImport::preview(const QString& shownName, std::int64_t width, std::int64_t height) {
    return shownName + QStringLiteral(" \u00B7 ") + QString::number(width) + QChar(0x00D7) +
           QString::number(height);
}

void ImageImport::run(const marrowdeck::HistoryRepository& repository, ImageStore& images,
                      marrowdeck::Date now) const {
    const std::string hash =
        marrowdeck::ContentHasher::imageHash(std::string_view(data.constData(), data.size()));
    std::optional<marrowdeck::ClipboardItem> stored;
    try {
        stored = repository.touchItem(hash, now);
    } catch (const std::exception& error) {
        // A failed look-up stores anew; recording de-duplicates.
        logWarning(logCapture, QStringLiteral("couldn't look up an image by its hash: ") +
                                   QString::fromUtf8(error.what()));
        stored.reset();
    }
    if (stored) {
        if (completion) completion(*stored);
        return;
    }
    storeAndRecord(repository, images, now, hash);
}

void ImageImport::storeAndRecord(const marrowdeck::HistoryRepository& repository, ImageStore& images,
                                 marrowdeck::Date now, const std::string& hash) const {
    ImageStore::SavedImage saved;
    try {
        saved = images.store(data, ext == QLatin1String("png") ? std::nullopt : std::optional<QString>(ext));
    } catch (const ImageStoreError& error) {
        switch (error.kind()) {
            case ImageStoreError::Kind::tooLarge:
                log(logCapture, QStringLiteral("skipped image over the pixel limit"));
                break;
            case ImageStoreError::Kind::notAnImage:
                log(logCapture, QStringLiteral("skipped data that is not a readable image"));
                break;
            case ImageStoreError::Kind::writeFailed:
                // Nothing is recorded: the store has removed what it began to write.
                logWarning(logCapture, QStringLiteral("could not write image file: ") + error.reason());
                if (failed) failed(error.reason());
                break;
        }
        return;
    }
    QStringList written{saved.file};
    if (saved.thumbFile) written << *saved.thumbFile;

    const bool plainImage =
        source == marrowdeck::ItemSource::clipboard || source == marrowdeck::ItemSource::fileImport;
    const QString shown = name.value_or(plainImage ? QStringLiteral("Image") : QStringLiteral("Screenshot"));
    marrowdeck::ClipboardItem item(marrowdeck::makeUUID(), marrowdeck::ContentType::image, std::nullopt,
                                   preview(shown, saved.width, saved.height).toStdString(),
                                   saved.file.toStdString(), toStd(saved.thumbFile), saved.width,
                                   saved.height, std::nullopt, source, toStd(bundleID), toStd(appName),
                                   toStd(name), now, now, 0, false, hash, std::nullopt, saved.byteSize);

    marrowdeck::RecordResult result;
    try {
        result = repository.recordItem(item);
    } catch (const std::exception& error) {
        images.deleteFiles(written);
        images.release(saved);
        const QString reason = QString::fromUtf8(error.what());
        logWarning(logCapture, QStringLiteral("could not record image item: ") + reason);
        if (failed) failed(reason);
        return;
    }
    images.release(saved);
    if (result.kind == marrowdeck::RecordResult::Kind::bumped) {
        // Another import of the same bytes got there first: its row and files
        // stand, ours go.
        images.deleteFiles(written);
        if (completion) completion(result.item);
        return;
    }
    log(logCapture,
        QStringLiteral("saved %1 image %2x%3").arg(rawName(source)).arg(saved.width).arg(saved.height));
    if (completion) completion(item);

    if (!recognizeText) return;
    if (saved.width * saved.height > ImageStore::maxRecognizedPixels) {
        log(logOcr, QStringLiteral("skipped text recognition: image over the pixel limit"));
        return;
    }
    const std::optional<QString> text = images.recognizeText(images.pathOf(saved.file)).result();
    if (!text) return;
    try {
        repository.setOCRText(item.id, text->toStdString());
    } catch (const std::exception& error) {
        // The image is kept; its text is read again when it is needed.
        logWarning(logOcr,
                   QStringLiteral("could not store recognized text: ") + QString::fromUtf8(error.what()));
    }
}

}  // namespace stashwell
