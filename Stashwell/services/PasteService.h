#pragma once
// Writes history items to the clipboard and pastes them into the
// application in front with a synthetic Ctrl+V (Ctrl+Shift+V in terminals).
// Stand-in of the capture subsystem: holds only what the shell needs for now.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "platform/Workspace.h"

namespace stashwell {

class ClipboardWriter;
class ImageStore;
class KeySynthesizer;
class Clock;

class PasteService : public QObject {
    Q_OBJECT

public:
    static constexpr double keyDelaySeconds = 0.08;
    // An image item's bytes are read from its blurred copy when it has one,
    // else from its file.
    PasteService(ClipboardWriter& clipboard, KeySynthesizer& keys, Workspace& workspace, Clock& clock,
                 ImageStore& images, QObject* parent = nullptr);

    bool write(const marrowdeck::ClipboardItem& item);
    bool writePNG(const QByteArray& png);
    bool writeImageItem(const marrowdeck::ClipboardItem& item, const QString& filePath);
    bool writeImageData(const QByteArray& data, const QString& extension);
    // The item's image bytes (blurred copy first), none when unreadable.
    std::optional<QByteArray> imageData(const marrowdeck::ClipboardItem& item) const;

    // Brings the target forward unless it is in front, then after
    // keyDelaySeconds runs the hook and posts the paste keys.
    void paste(const std::optional<RunningApplication>& target, std::function<void()> hook = {});
    // Ctrl+V, or Ctrl+Shift+V when the application in front is a terminal.
    void postCommandV();
    std::optional<std::uint32_t> keyCode(QChar character);
    int pasteCount() const { return pastes_; }

private:
    bool writeImage(const QByteArray& data, bool isPng, const std::optional<QString>& fileUrl);

    ClipboardWriter& clipboard_;
    KeySynthesizer& keys_;
    Workspace& workspace_;
    Clock& clock_;
    ImageStore& images_;
    int pastes_ = 0;
};

}  // namespace stashwell
