#pragma once
// Why the image store refused to store an image.
#include <QString>

#include <stdexcept>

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
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace stashwell
