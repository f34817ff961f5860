#pragma once
// Writes history items, texts and images to the clipboard (the CLIPBOARD
// selection, through ClipboardWriter) and makes the application in front
// paste them: it brings the target window back, waits keyDelaySeconds and
// presses Ctrl+V (Ctrl+Shift+V in terminals) through the key synthesizer.
// The writer remembers each write as ours, so none is captured as a copy.
// Main thread only.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "platform/Workspace.h"

class QMimeData;

namespace stashwell {

class ClipboardWriter;
class ImageStore;
class KeySynthesizer;
class Clock;

class PasteService : public QObject {
    Q_OBJECT

public:
    static constexpr double keyDelaySeconds = 0.08;
    // How much longer the paste keys wait, at most, for the window manager
    // to bring the target back, and how often they look.
    static constexpr double frontWaitSeconds = 0.5;
    static constexpr double frontPollSeconds = 0.02;

    PasteService(ClipboardWriter& clipboard, KeySynthesizer& keys, Workspace& workspace, Clock& clock,
                 ImageStore& images, QObject* parent = nullptr);

    // A text when one is given (even an empty one; concealed: with the
    // marker that keeps clipboard tools from recording it), else the item: a
    // text or link as text (a link also as a link), an image as its PNG
    // bytes when it is a PNG and as an image in every format the toolkit
    // offers when it decodes. An image item's bytes come from its blurred
    // copy when it has one. False, with the clipboard untouched, when there
    // is nothing to write (no text, an unreadable or undecodable image);
    // otherwise whether the clipboard took it.
    bool write(const std::optional<marrowdeck::ClipboardItem>& item, const std::optional<QString>& text,
               bool concealed);
    bool write(const marrowdeck::ClipboardItem& item) { return write(item, std::nullopt, false); }
    // An image item that also pastes as a file: the downloaded file's link
    // goes with it while the file exists and the item is not shown blurred.
    bool writeImageItem(const marrowdeck::ClipboardItem& item, const std::optional<QString>& filePath);
    // Image bytes with their file extension; false, untouched, when they
    // neither are PNG nor decode.
    bool writeImageData(const QByteArray& data, const QString& extension);
    bool writePNG(const QByteArray& png);
    // The item's image bytes (blurred copy first), none when unreadable.
    std::optional<QByteArray> imageData(const marrowdeck::ClipboardItem& item) const;

    // Runs before the paste keys go and says when they may: paste undo reads
    // the field there, off the main thread.
    using Prepare = std::function<void(std::function<void()> go)>;
    // Counts the paste, brings the target forward unless it is in front,
    // then after keyDelaySeconds (and, when the target was brought forward,
    // once it is in front, within frontWaitSeconds) runs `prepare` (paste
    // undo is armed there) and presses the paste keys once it says go.
    void paste(const std::optional<RunningApplication>& target, Prepare prepare = {});
    // Ctrl+V, or Ctrl+Shift+V when the application in front is a terminal.
    // Control is left alone when the user holds it already.
    void postCommandV();
    // Presses and releases the key a user pressed (and we held back), with
    // the same modifiers, so it reaches the application as the user's own.
    void replayKey(std::uint32_t keyCode, Qt::KeyboardModifiers modifiers);
    // Whether the application in front is a terminal, which pastes on Ctrl+Shift+V.
    bool isTerminalInFront();
    // The key code that types the character in the current layout.
    std::optional<std::uint32_t> keyCode(QChar character);

private:
    // Runs `then` once the target is in front, or at the deadline.
    void whenInFront(const std::optional<RunningApplication>& target, double deadline,
                     std::function<void()> then);
    // The item's image as clipboard content, or null when there is none.
    std::unique_ptr<QMimeData> imageContent(const QByteArray& data, bool isPng) const;
    bool writeContent(std::unique_ptr<QMimeData> content);

    ClipboardWriter& clipboard_;
    KeySynthesizer& keys_;
    Workspace& workspace_;
    Clock& clock_;
    ImageStore& images_;
};

}  // namespace stashwell
