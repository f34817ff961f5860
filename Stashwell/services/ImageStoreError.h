#pragma once
// Why the image store refused to store an image.
#include <QString>

#include <stdexcept>
#include <utility>

namespace stashwell {

class ImageStoreError : public std::runtime_error {
public:
    enum class Kind {
        notAnImage,  // the bytes are no image format we can read
        tooLarge,    // no usable pixel size, or more pixels than we keep
        writeFailed  // the file could not be written
    };

    ImageStoreError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), kind_(kind) {}
    ImageStoreError(Kind kind, const QString& message, QString reason)
        : std::runtime_error(message.toStdString()), kind_(kind), reason_(std::move(reason)) {}
    Kind kind() const { return kind_; }
    // Why the system refused a write, as "write: File too large" (fit for the
    // diagnostic log: it names no file); empty for the other kinds.
    const QString& reason() const { return reason_; }

private:
    Kind kind_;
    QString reason_;
};

}  // namespace stashwell
