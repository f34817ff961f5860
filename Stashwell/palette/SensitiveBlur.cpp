#include "palette/SensitiveBlur.h"

#include "MarrowdeckCore/TextTools/SensitiveText.h"
#include "foundation/Publish.h"
#include "services/ImageStore.h"

namespace stashwell {

SensitiveBlur::SensitiveBlur(const ImageStore& images, QObject* parent) : QObject(parent), images_(images) {}

void SensitiveBlur::setBusyID(const std::optional<QString>& id) {
    publish(*this, busyID_, id, &SensitiveBlur::busyIDChanged);
}

void SensitiveBlur::advanceVersion() {
    publish(*this, version_, version_ + 1, &SensitiveBlur::versionChanged);
}

bool SensitiveBlur::isBlurred(const marrowdeck::ClipboardItem& item) const {
    return item.imageFile && images_.hasBlurredCopy(item);
}

std::optional<QString> SensitiveBlur::recognizedText(const marrowdeck::ClipboardItem& item) const {
    if (!item.ocrText || item.ocrText->empty()) return std::nullopt;
    if (isBlurred(item)) return QString::fromStdString(marrowdeck::SensitiveText::redact(*item.ocrText));
    return QString::fromStdString(*item.ocrText);
}

}  // namespace stashwell
