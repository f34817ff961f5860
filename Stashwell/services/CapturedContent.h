#pragma once
// What the clipboard monitor accepted: a text exactly as copied, or image
// bytes with the extension suggested for them.
#include <QByteArray>
#include <QString>

#include <variant>

namespace stashwell {

struct CapturedContent {
    struct Image {
        QByteArray bytes;
        QString ext;  // always "png"; the image store reads the real format from the bytes
        bool isScreenshot = false;
        bool operator==(const Image&) const = default;
    };

    std::variant<QString, Image> value;

    static CapturedContent text(QString text) { return {std::move(text)}; }
    static CapturedContent image(QByteArray bytes, QString ext, bool isScreenshot) {
        return {Image{std::move(bytes), std::move(ext), isScreenshot}};
    }
    const QString* asText() const { return std::get_if<QString>(&value); }
    const Image* asImage() const { return std::get_if<Image>(&value); }
    bool operator==(const CapturedContent&) const = default;
};

}  // namespace stashwell
