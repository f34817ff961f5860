/*
 * Switches an image item between its original and a blurred copy, with the image store as the only
 * record of which one shows. Removing a copy happens at once inside toggle; making one goes from
 * toggle to the work queue and comes back through the clock to finish, which stores the result.
 * The busy ID spans that round trip and turns away further toggles. The version moves on only
 * after the store has accepted a change.
 */
#include "palette/SensitiveBlur.h"

#include <QPointer>

#include "MarrowdeckCore/TextTools/SensitiveText.h"
#include "foundation/Log.h"
#include "foundation/Publish.h"
#include "palette/PaletteHost.h"
#include "palette/PaletteShortcuts.h"
#include "palette/PaletteStatus.h"
#include "platform/Clock.h"
#include "platform/WorkQueue.h"
#include "services/ImageStore.h"
#include "services/SensitiveRedactor.h"

namespace stashwell {

SensitiveBlur::SensitiveBlur(Dependencies d, PaletteHost& palette, QObject* parent)
    : QObject(parent),
      images_(d.images),
      recognizer_(d.recognizer),
      imageWork_(d.imageWork),
      clock_(d.clock),
      palette_(palette) {}

void SensitiveBlur::setBusyID(const std::optional<QString>& id) {
    publish(*this, busyID_, id, &SensitiveBlur::busyIDChanged);
}

void SensitiveBlur::advanceVersion() {
    publish(*this, version_, version_ + 1, &SensitiveBlur::versionChanged);
}

bool SensitiveBlur::isBlurred(const marrowdeck::ClipboardItem& item) const {
    return item.imageFile && images_.hasBlurredCopy(item);
}

// Redacts a copy on each call and leaves the item's own text whole, so showing the original again
// brings the full text back. Empty text counts as none.
std::optional<QString> SensitiveBlur::recognizedText(const marrowdeck::ClipboardItem& item) const {
    if (!item.ocrText || item.ocrText->empty()) return std::nullopt;
    if (isBlurred(item)) return QString::fromStdString(marrowdeck::SensitiveText::redact(*item.ocrText));
    return QString::fromStdString(*item.ocrText);
}

void SensitiveBlur::toggle(const marrowdeck::ClipboardItem& item) {
    // While a blur runs, a toggle for any item is dropped, not queued.
    if (!item.isImage() || busyID() || !item.imageFile) return;
    if (images_.hasBlurredCopy(item)) {
        try {
            images_.setSensitive(std::nullopt, item);
        } catch (const std::exception& error) {
            palette_.status().showFailedWrite(QStringLiteral("Couldn't show the original again"),
                                              QStringLiteral("remove a blurred copy"), error);
            return;
        }
        advanceVersion();
        palette_.status().showToast(QStringLiteral("Showing the original again"));
        return;
    }
    const QString itemID = QString::fromStdString(item.id);
    // The path is looked up before posting, so the work itself doesn't touch images_.
    const QString original = images_.pathOf(QString::fromStdString(*item.imageFile));
    setBusyID(itemID);
    QPointer<SensitiveBlur> self(this);
    // The work may outlive this object, so it holds these references directly and must not reach
    // them through self, which is tested only in the dispatched step.
    Clock& clock = clock_;
    TextRecognizer& recognizer = recognizer_;
    imageWork_.post([self, item, original, &clock, &recognizer] {
        std::optional<std::pair<QByteArray, int>> result = SensitiveRedactor::redact(original, recognizer);
        clock.dispatch([self, item, result = std::move(result)] {
            if (self) self->finish(item, result);
        });
    });
}

void SensitiveBlur::finish(const marrowdeck::ClipboardItem& item,
                           const std::optional<std::pair<QByteArray, int>>& result) {
    // Cleared before any of the returns below, otherwise a failed or empty result would block
    // every later toggle.
    setBusyID(std::nullopt);
    if (!result) {
        palette_.status().showToast(QStringLiteral("Nothing sensitive found. Use Mark Up (") +
                                    keyText(PaletteShortcut::markUp) + QStringLiteral(") to blur by hand"));
        return;
    }
    try {
        images_.setSensitive(result->first, item);
    } catch (const std::exception& error) {
        logWarning(logPalette,
                   QStringLiteral("can't store a blurred copy: ") + QString::fromUtf8(error.what()));
        palette_.status().showToast(QStringLiteral("Couldn't save the blurred copy"), ToastKind::failure);
        return;
    }
    advanceVersion();
    // Sent only once the copy is stored, since the command carries just the item and not the
    // blurred bytes.
    palette_.send(command::PutOnClipboard{item});
    const int spots = result->second;
    palette_.status().showToast(
        QStringLiteral("Blurred ") +
        (spots == 1 ? QStringLiteral("1 spot") : QStringLiteral("%1 spots").arg(spots)) +
        QStringLiteral(". The blurred copy is on your clipboard"));
}

}  // namespace stashwell
