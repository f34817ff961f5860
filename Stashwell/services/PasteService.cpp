/*
 * Builds clipboard content from history items, texts or raw image bytes, and separately gets the
 * paste shortcut pressed in another application. The write methods end in the clipboard writer and
 * report whether it took the content; an image that can't be used turns into null on the way and
 * so into false. paste() doesn't touch the clipboard, so a write has to come before it. From there
 * control runs through clock callbacks: a delay, whenInFront(), the caller's prepare step, then
 * postCommandV().
 */
#include "services/PasteService.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/KeySynthesizer.h"
#include "platform/Pasteboard.h"
#include "services/ClipboardWriter.h"
#include "services/ImageStore.h"
#include "services/Telemetry.h"
#include "services/TerminalPaste.h"

namespace stashwell {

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
    QByteArray data = file.readAll();
    // readAll() returns whatever it got before a failure, so only the file's error state tells a
    // truncated image from a whole one.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return data;
}

// The raw PNG bytes and the decoded image are added independently. A PNG that fails to decode
// still goes out as its bytes, a JPEG that decodes goes out only as the decoded image, and bytes
// that are neither give null.
std::unique_ptr<QMimeData> PasteService::imageContent(const QByteArray& data, bool isPng) const {
    auto content = std::make_unique<QMimeData>();
    if (isPng) content->setData(PasteboardType::png, data);
    // The decoded image is offered in every image format the toolkit
    // converts to (the counterpart of a TIFF rendering).
    if (const QImage image = QImage::fromData(data); !image.isNull()) content->setImageData(image);
    if (content->formats().isEmpty()) return nullptr;
    return content;
}

bool PasteService::writeContent(std::unique_ptr<QMimeData> content) {
    if (!content) return false;  // nothing to offer: the clipboard keeps what it holds
    return clipboard_.write(std::move(content));
}

// A given text wins over the item, and `concealed` acts on that text alone: the item branches
// don't pass it on.
bool PasteService::write(const std::optional<marrowdeck::ClipboardItem>& item,
                         const std::optional<QString>& text, bool concealed) {
    if (text) return clipboard_.writeText(*text, concealed);
    if (!item) return false;
    if (item->contentType != marrowdeck::ContentType::image) {
        if (!item->text) return false;
        auto content = std::make_unique<QMimeData>();
        const QString itemText = QString::fromStdString(*item->text);
        content->setText(itemText);
        if (item->contentType == marrowdeck::ContentType::url) content->setUrls({QUrl(itemText)});
        return clipboard_.write(std::move(content));
    }
    if (!item->imageFile) return false;
    const auto data = imageData(*item);
    if (!data) return false;
    return writeContent(imageContent(*data, images_.fileExtension(*item) == u"png"));
}

bool PasteService::writeImageItem(const marrowdeck::ClipboardItem& item,
                                  const std::optional<QString>& filePath) {
    if (!item.imageFile) return false;
    // Asked before the bytes are read and again below, since a blurred copy could appear or vanish
    // during the read. A yes at either moment keeps the file link out.
    const bool blurred = images_.hasBlurredCopy(item);
    const auto data = imageData(item);
    if (!data) return false;
    std::unique_ptr<QMimeData> content = imageContent(*data, images_.fileExtension(item) == u"png");
    // The blurred copy stands for the file: the file itself must not leak
    // what the copy hides.
    if (filePath && !filePath->isEmpty() && !blurred && !images_.hasBlurredCopy(item) &&
        QFileInfo::exists(*filePath)) {
        // Bytes that neither are PNG nor decode can still paste as a file, so the container is
        // made here when imageContent() gave none.
        if (!content) content = std::make_unique<QMimeData>();
        const QUrl url = QUrl::fromLocalFile(*filePath);
        content->setUrls({url});
        // File managers of the GNOME family read copied files from their own type.
        content->setData(PasteboardType::gnomeCopiedFiles, "copy\n" + url.toEncoded());
    }
    return writeContent(std::move(content));
}

bool PasteService::writeImageData(const QByteArray& data, const QString& extension) {
    return writeContent(imageContent(data, extension == u"png"));
}

bool PasteService::writePNG(const QByteArray& png) { return writeContent(imageContent(png, true)); }

void PasteService::paste(const std::optional<RunningApplication>& target, Prepare prepare) {
    Telemetry::shared().recordApp(QStringLiteral("paste"),
                                  target ? std::optional<QString>(target->bundleIdentifier) : std::nullopt,
                                  target ? std::optional<QString>(target->name) : std::nullopt);
    const auto front = workspace_.frontmostApplication();
    // Stays empty when the target already is in front or could not be activated; whenInFront()
    // then goes on at once instead of waiting in vain.
    std::optional<RunningApplication> awaited;
    if (target && (!front || front->processId != target->processId)) {
        // The keys still go out: they reach whatever is in front, as a paste by hand would.
        if (const Result<void> activated = workspace_.activate(*target); !activated)
            logWarning(logKeys, QStringLiteral("couldn't bring the target application forward: ") +
                                    activated.error().reason);
        else
            awaited = target;
    }
    // Counted from now, so the key delay is added in to leave the full wait after it: at uptime
    // 100 the first look comes at about 100.08 and the last by about 100.58.
    const double deadline = clock_.uptime() + keyDelaySeconds + frontWaitSeconds;
    clock_.after(keyDelaySeconds, this, [this, awaited, deadline, prepare = std::move(prepare)] {
        whenInFront(awaited, deadline, [this, prepare] {
            // `prepare` may keep `go` and call it much later, when this service may be gone; the
            // guarded pointer then makes it do nothing. A `prepare` that drops `go` means no keys
            // are sent.
            QPointer<PasteService> self(this);
            const auto go = [self] {
                if (self) self->postCommandV();
            };
            if (prepare)
                prepare(go);
            else
                go();
        });
    });
}

void PasteService::whenInFront(const std::optional<RunningApplication>& target, double deadline,
                               std::function<void()> then) {
    // The window manager brings a window forward in its own time; keys sent
    // before it has would reach whatever held the focus (after the palette
    // hid, often nothing), and the paste would be lost.
    const auto front = target ? workspace_.frontmostApplication() : std::nullopt;
    // `front` is filled only when there is a target, so testing it first also guards the reads of
    // `target`. A process id of 0 tells nothing apart, so the windows are compared instead.
    const bool inFront = front && (target->processId != 0 ? front->processId == target->processId
                                                          : front->window == target->window);
    // The deadline ends the wait but not the paste: the keys then go to whatever is in front.
    if (!target || inFront || clock_.uptime() >= deadline) {
        then();
        return;
    }
    clock_.after(frontPollSeconds, this,
                 [this, target, deadline, then = std::move(then)] { whenInFront(target, deadline, then); });
}

bool PasteService::isTerminalInFront() {
    return TerminalPaste::isTerminal(workspace_.frontmostApplication());
}

void PasteService::postCommandV() {
    // The terminal check is made at the moment of pressing, not from the target given to paste():
    // past the deadline another application may be in front, and the shortcut has to suit the one
    // that gets the keys.
    if (const Result<void> posted = keys_.post(pasteCombination(isTerminalInFront())); !posted)
        logWarning(logKeys, QStringLiteral("couldn't send the paste keys: ") + posted.error().reason);
}

void PasteService::replayKey(std::uint32_t keyCode, Qt::KeyboardModifiers modifiers) {
    if (const Result<void> posted = keys_.postKeyCode(keyCode, modifiers, 1); !posted)
        logWarning(logKeys, QStringLiteral("couldn't send the held-back key: ") + posted.error().reason);
}

std::optional<std::uint32_t> PasteService::keyCode(QChar character) { return keys_.keyCode(character); }

}  // namespace stashwell
