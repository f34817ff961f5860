#include "platform/fake/FakePasteboard.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace stashwell {

FakePasteboard::FakePasteboard() = default;
FakePasteboard::~FakePasteboard() = default;

namespace {
// Image formats a clipboard converts an offered image into, like X11 owners do.
QByteArray imageFormatOf(const QString& type) {
    if (!type.startsWith(QLatin1String("image/"))) return {};
    const QByteArray format = type.mid(6).toLatin1();
    return QImageWriter::supportedImageFormats().contains(format) ? format : QByteArray{};
}
}  // namespace

QStringList FakePasteboard::types() const {
    if (!content_) return {};
    QStringList result = content_->formats();
    if (content_->hasImage()) {
        result.removeAll(QStringLiteral("application/x-qt-image"));
        for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
            const QString type = QStringLiteral("image/") + QString::fromLatin1(format);
            if (!result.contains(type)) result << type;
        }
    }
    return result;
}

std::optional<QString> FakePasteboard::text() const {
    // As the X11 clipboard: only text offered as text, never a URI list's.
    if (!content_ || !content_->hasFormat(QStringLiteral("text/plain")) ||
        unreadableTypes.contains(QStringLiteral("text/plain")))
        return std::nullopt;
    return content_->text();
}

std::optional<QByteArray> FakePasteboard::data(const QString& type) const {
    if (!content_ || unreadableTypes.contains(type)) return std::nullopt;
    if (content_->hasFormat(type)) return content_->data(type);
    const QByteArray format = imageFormatOf(type);
    if (content_->hasImage() && !format.isEmpty()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!qvariant_cast<QImage>(content_->imageData()).save(&buffer, format.constData()))
            return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

Result<void> FakePasteboard::write(std::unique_ptr<QMimeData> content) {
    ++writeCount;
    if (!acceptsWrites) return PlatformError{QStringLiteral("the clipboard refused the write")};
    content_ = std::move(content);
    ++count_;
    return Result<void>::success();
}

Result<void> FakePasteboard::clear() {
    ++writeCount;
    content_.reset();
    ++count_;
    return Result<void>::success();
}

void FakePasteboard::copyFromElsewhere(std::unique_ptr<QMimeData> content) {
    content_ = std::move(content);
    ++count_;
    if (announces) emit changed();
}

void FakePasteboard::copyTextFromElsewhere(const QString& text) {
    auto content = std::make_unique<QMimeData>();
    content->setText(text);
    copyFromElsewhere(std::move(content));
}

}  // namespace stashwell
