#include "services/PasteService.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/KeySynthesizer.h"
#include "platform/Pasteboard.h"
#include "services/ClipboardWriter.h"
#include "services/ImageStore.h"
#include "services/TerminalPaste.h"

namespace stashwell {

namespace {

QString toQString(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

PasteService::PasteService(ClipboardWriter& clipboard, KeySynthesizer& keys, Workspace& workspace,
                           Clock& clock, ImageStore& images, QObject* parent)
    : QObject(parent),
      clipboard_(clipboard),
      keys_(keys),
      workspace_(workspace),
      clock_(clock),
      images_(images) {}

std::optional<QByteArray> PasteService::imageData(const marrowdeck::ClipboardItem& item) const {
    const auto path = images_.fileURL(item);
    if (!path) return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

bool PasteService::write(const marrowdeck::ClipboardItem& item) {
    if (item.contentType != marrowdeck::ContentType::image) {
        if (!item.text) return false;
        auto content = std::make_unique<QMimeData>();
        const QString text = toQString(*item.text);
        content->setText(text);
        if (item.contentType == marrowdeck::ContentType::url) content->setUrls({QUrl(text)});
        return clipboard_.write(std::move(content));
    }
    const auto data = imageData(item);
    if (!data) return false;
    const auto path = images_.fileURL(item);
    return writeImage(*data, QFileInfo(*path).suffix().toLower() == u"png", std::nullopt);
}

bool PasteService::writePNG(const QByteArray& png) { return writeImage(png, true, std::nullopt); }

bool PasteService::writeImageItem(const marrowdeck::ClipboardItem& item, const QString& filePath) {
    const auto data = imageData(item);
    if (!data) return false;
    const auto path = images_.fileURL(item);
    const bool blurred = item.imageFile && QFileInfo(*path).fileName() != toQString(*item.imageFile);
    const bool offerFile = !blurred && QFileInfo::exists(filePath);
    return writeImage(*data, QFileInfo(*path).suffix().toLower() == u"png",
                      offerFile ? std::optional<QString>(filePath) : std::nullopt);
}

bool PasteService::writeImageData(const QByteArray& data, const QString& extension) {
    return writeImage(data, extension == u"png", std::nullopt);
}

bool PasteService::writeImage(const QByteArray& data, bool isPng, const std::optional<QString>& fileUrl) {
    const QImage image = QImage::fromData(data);
    if (image.isNull()) return false;
    auto content = std::make_unique<QMimeData>();
    if (isPng) content->setData(PasteboardType::png, data);
    content->setImageData(image);  // offered in every image format the toolkit converts to
    if (fileUrl) content->setUrls({QUrl::fromLocalFile(*fileUrl)});
    return clipboard_.write(std::move(content));
}

void PasteService::paste(const std::optional<RunningApplication>& target, std::function<void()> hook) {
    ++pastes_;
    const auto front = workspace_.frontmostApplication();
    if (target && (!front || front->processId != target->processId)) {
        // The keys still go out: they reach whatever is in front, as a paste by hand would.
        if (const Result<void> activated = workspace_.activate(*target); !activated)
            logWarning(logKeys, QStringLiteral("couldn't bring the target application forward: ") +
                                    activated.error().reason);
    }
    clock_.after(keyDelaySeconds, this, [this, hook = std::move(hook)] {
        if (hook) hook();
        postCommandV();
    });
}

void PasteService::postCommandV() {
    const auto front = workspace_.frontmostApplication();
    if (const Result<void> posted = keys_.post(pasteCombination(TerminalPaste::isTerminal(front))); !posted)
        logWarning(logKeys, QStringLiteral("couldn't send the paste keys: ") + posted.error().reason);
}

std::optional<std::uint32_t> PasteService::keyCode(QChar character) { return keys_.keyCode(character); }

}  // namespace stashwell
