#pragma once
// The sensitive blur: an image item is replaced, for every later use, by a
// copy with its keys, tokens, addresses and numbers blurred, until the user
// shows the original again. The redaction runs off the main thread, one at a
// time. What the views draw of it: the image being blurred now and a version
// that moves on each time a blurred copy is made or removed, so pictures and
// thumbnails drawn before are read again. Each has its own change signal,
// which fires only when it changed. The palette model owns it; it tells the
// outcome in the model's toast and puts a blurred copy on the clipboard
// through the model's commands. The item's detail, its footer and the list's
// rows follow it. Main thread only.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

#include "MarrowdeckCore/History/ClipboardItem.h"

namespace stashwell {

class Clock;
class ImageStore;
class PaletteHost;
class TextRecognizer;
class WorkQueue;

class SensitiveBlur : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        ImageStore& images;
        // The image's text is read there, off the main thread.
        TextRecognizer& recognizer;
        WorkQueue& imageWork;
        Clock& clock;
    };

    SensitiveBlur(Dependencies dependencies, PaletteHost& palette, QObject* parent = nullptr);

    // The item whose blurred copy is being made; none while no blur runs.
    const std::optional<QString>& busyID() const { return busyID_; }
    int version() const { return version_; }

    // Blurs the image item's sensitive text, or shows its original again.
    void toggle(const marrowdeck::ClipboardItem& item);

    // Whether the item shows its blurred copy.
    bool isBlurred(const marrowdeck::ClipboardItem& item) const;
    // The recognised text as the palette offers it: redacted while the
    // image shows its blurred copy; none when there is no text.
    std::optional<QString> recognizedText(const marrowdeck::ClipboardItem& item) const;

signals:
    void busyIDChanged();
    void versionChanged();

private:
    void setBusyID(const std::optional<QString>& id);
    // A blurred copy was made or removed.
    void advanceVersion();
    void finish(const marrowdeck::ClipboardItem& item,
                const std::optional<std::pair<QByteArray, int>>& result);

    ImageStore& images_;
    TextRecognizer& recognizer_;
    WorkQueue& imageWork_;
    Clock& clock_;
    PaletteHost& palette_;
    std::optional<QString> busyID_;
    int version_ = 0;
};

}  // namespace stashwell
