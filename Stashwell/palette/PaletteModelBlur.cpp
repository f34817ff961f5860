// The sensitive blur toggle: an image item is replaced, for every later use,
// by a copy with its keys, tokens, addresses and numbers blurred, until the
// user shows the original again. The redaction runs off the main thread;
// one at a time.
#include "foundation/Log.h"
#include "palette/PaletteModel.h"
#include "platform/WorkQueue.h"
#include "services/ImageStore.h"
#include "services/SensitiveRedactor.h"

namespace stashwell {

void PaletteModel::toggleSensitiveBlur(const marrowdeck::ClipboardItem& item) {
    if (!item.isImage() || sensitiveBlur_.busyID() || !item.imageFile) return;
    if (images_.hasBlurredCopy(item)) {
        try {
            images_.setSensitive(std::nullopt, item);
        } catch (const std::exception& error) {
            reportFailedWrite(QStringLiteral("Couldn't show the original again"),
                              QStringLiteral("remove a blurred copy"), error);
            return;
        }
        sensitiveBlur_.advanceVersion();
        status_.showToast(QStringLiteral("Showing the original again"));
        return;
    }
    const QString itemID = QString::fromStdString(item.id);
    const QString original = images_.pathOf(QString::fromStdString(*item.imageFile));
    sensitiveBlur_.setBusyID(itemID);
    QPointer<PaletteModel> self(this);
    Clock& clock = clock_;
    TextRecognizer& recognizer = recognizer_;
    imageWork_.post([self, item, original, &clock, &recognizer] {
        std::optional<std::pair<QByteArray, int>> result = SensitiveRedactor::redact(original, recognizer);
        clock.dispatch([self, item, result = std::move(result)] {
            if (self) self->finishBlur(item, result);
        });
    });
}

void PaletteModel::finishBlur(const marrowdeck::ClipboardItem& item,
                              const std::optional<std::pair<QByteArray, int>>& result) {
    sensitiveBlur_.setBusyID(std::nullopt);
    if (!result) {
        status_.showToast(QStringLiteral("Nothing sensitive found. Use Mark Up (Ctrl+D) to blur by hand"));
        return;
    }
    try {
        images_.setSensitive(result->first, item);
    } catch (const std::exception& error) {
        logWarning(logPalette,
                   QStringLiteral("can't store a blurred copy: ") + QString::fromUtf8(error.what()));
        status_.showToast(QStringLiteral("Couldn't save the blurred copy"), ToastKind::failure);
        return;
    }
    sensitiveBlur_.advanceVersion();
    send(command::PutOnClipboard{item});
    const int spots = result->second;
    status_.showToast(QStringLiteral("Blurred ") +
                      (spots == 1 ? QStringLiteral("1 spot") : QStringLiteral("%1 spots").arg(spots)) +
                      QStringLiteral(". The blurred copy is on your clipboard"));
}

}  // namespace stashwell
