#pragma once
// Puts items on the clipboard and pastes them back into the application that
// was in front: the palette's paste, copy and text commands, the marked-up
// screenshot, the terminal roads (an image's file path instead of the image),
// and the clearing of a copied password a minute later. Main thread only.
#include <QObject>
#include <QString>

#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class AccessibilityTrust;
class CaptureCoordinator;
class ClipboardWriter;
class Clock;
class NoticeSink;
class PanelVisibility;
class PasteService;
class PasteUndo;
class Preferences;
class UsageEvents;
class Workspace;

class PasteController : public QObject {
    Q_OBJECT

public:
    static constexpr double concealedSeconds = 60;
    // How long after a terminal paste the image comes back on the clipboard.
    static constexpr double terminalRestoreSeconds = 1.0;
    static constexpr double keyRoadRestoreSeconds = 0.6;
    static constexpr double copyOnlyHideSeconds = 0.6;
    static constexpr double untrustedHideSeconds = 1.4;
    static constexpr double markupHideSeconds = 0.5;

    struct Dependencies {
        Preferences& preferences;
        Clock& clock;
        AccessibilityTrust& accessibility;
        Workspace& workspace;
        ClipboardWriter& clipboard;
        PasteService& pasteService;
        PasteUndo& pasteUndo;
        marrowdeck::HistoryRepository& repository;
        CaptureCoordinator& capture;
        PanelVisibility& panel;
        NoticeSink& notices;
        UsageEvents& usage;
    };

    explicit PasteController(Dependencies dependencies, QObject* parent = nullptr);

    // The palette's commands.
    void paste(const marrowdeck::ClipboardItem& item);
    void copy(const marrowdeck::ClipboardItem& item);
    void pasteText(const QString& text, bool recordInHistory, bool concealed);
    void copyText(const QString& text, bool recordInHistory, bool concealed);
    void putOnClipboard(const marrowdeck::ClipboardItem& item);
    void markupDone(const QByteArray& png, const std::optional<marrowdeck::ClipboardItem>& source,
                    bool paste);

    // Hides the palette and pastes what is on the clipboard into the
    // application that was in front, or says why it can't.
    void pasteBack();
    // The front window can't take a synthetic paste: the item stays on the
    // clipboard and the notice says how to paste it there.
    void pasteBackByHand();
    void pasteImagePathIntoTerminal(const marrowdeck::ClipboardItem& item);

    // The key road: Ctrl+V in a terminal with a bare image on the clipboard.
    bool shouldPasteImagePath();
    void pasteClipboardImagePath();

private:
    void writeText(const QString& text, bool concealed);
    void recordText(const QString& text);
    void markUsed(const marrowdeck::ClipboardItem& item);
    void expireConcealedText();
    bool canPasteAutomatically();

    Dependencies d_;
};

}  // namespace stashwell
