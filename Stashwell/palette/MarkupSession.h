#pragma once
// The markup session: the image open in the markup editor, if any, and the
// editor's keys. Opening reads the image as the palette shows it (the
// blurred copy when there is one); finishing exports the marked-up image and
// hands it to the shell, counting the time saved. The editor has its own
// change signal, which fires only when another editor (or none) is open.
// The palette model owns the session and asks it for keys while the editor
// covers the palette; the session reaches the palette around it through
// the PaletteHost. Main thread only.
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "palette/PaletteCommand.h"
#include "palette/PaletteHost.h"
#include "palette/PaletteKeyEvent.h"

namespace stashwell {

class Clock;
class ImageStore;
class MarkupEditor;
class Preferences;
class TextEditDraft;
class TimeSavedTracker;

class MarkupSession : public QObject {
    Q_OBJECT

public:
    // How long the second Escape that discards the edits may wait.
    static constexpr double discardWindowSeconds = 2.5;

    struct Dependencies {
        ImageStore& images;
        Preferences& preferences;
        Clock& clock;
        TimeSavedTracker& timeSaved;
        // The detail pane's pending text edit, saved before the editor covers it.
        TextEditDraft& textEditDraft;
    };

    MarkupSession(Dependencies dependencies, PaletteHost& palette, QObject* parent = nullptr);
    ~MarkupSession() override;

    // The open editor with its document; none while the editor is closed.
    MarkupEditor* editor() const { return editor_.get(); }
    const Clock& clock() const { return clock_; }

    // Opens an image item in the editor; a toast says so when the image
    // cannot be read. Anything but an image is ignored.
    void open(const marrowdeck::ClipboardItem& item);
    // Closes the editor, dropping its document.
    void close();
    // Saves to the history and copies the image; pastes it too when asked.
    void finish(bool paste);
    // The editor's keys, while it covers the palette; true when taken.
    bool handleKey(const PaletteKeyEvent& event);

    // Whether the editor offers to paste (pasting allowed and automatic
    // pasting on), and into which application.
    bool pasteOffered() const;
    std::optional<QString> pasteTargetName() const;

    // The editor's top bar moved the panel, or asked for its default place.
    void movePanel(QPoint origin) { palette_.send(command::PanelMoved{QPointF(origin)}); }
    void resetPanelPosition() { palette_.send(command::ResetPanelPosition{}); }

signals:
    void editorChanged();
    // pasteOffered or pasteTargetName may have changed; the palette emits it
    // too when its trust or the application in front changed.
    void pasteOfferChanged();

private:
    void setEditor(std::unique_ptr<MarkupEditor> editor);
    void showEditor(bool shown);

    ImageStore& images_;
    Preferences& preferences_;
    Clock& clock_;
    TimeSavedTracker& timeSaved_;
    TextEditDraft& textEditDraft_;
    PaletteHost& palette_;
    std::unique_ptr<MarkupEditor> editor_;
};

}  // namespace stashwell
