#pragma once
// What the views draw of the sensitive blur: the image being blurred now (one
// at a time) and a version that moves on each time a blurred copy is made or
// removed, so pictures and thumbnails drawn before are read again. Each has
// its own change signal, which fires only when it changed. The palette model
// owns it and runs the blur; the item's detail, its footer and the list's
// rows follow it. Main thread only.
#include <QObject>
#include <QString>

#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"

namespace stashwell {

class ImageStore;

class SensitiveBlur : public QObject {
    Q_OBJECT

public:
    explicit SensitiveBlur(const ImageStore& images, QObject* parent = nullptr);

    // The item whose blurred copy is being made; none while no blur runs.
    const std::optional<QString>& busyID() const { return busyID_; }
    void setBusyID(const std::optional<QString>& id);
    int version() const { return version_; }
    // A blurred copy was made or removed.
    void advanceVersion();

    // Whether the item shows its blurred copy.
    bool isBlurred(const marrowdeck::ClipboardItem& item) const;
    // The recognised text as the palette offers it: redacted while the
    // image shows its blurred copy; none when there is no text.
    std::optional<QString> recognizedText(const marrowdeck::ClipboardItem& item) const;

signals:
    void busyIDChanged();
    void versionChanged();

private:
    const ImageStore& images_;
    std::optional<QString> busyID_;
    int version_ = 0;
};

}  // namespace stashwell
