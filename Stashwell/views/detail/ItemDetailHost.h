#pragma once
// What an item's detail (the detail pane's and the large preview's) asks of
// the palette around it: its editor's keys and saves, marking up, blurring
// and saving the item, and copying or pasting a text it shows; and the one
// palette value it follows that has no object of its own, the name of the
// application a paste goes to. The palette's implementation is
// PaletteItemDetailHost; a test may give its own.
#include <QObject>
#include <QString>

#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "palette/PaletteKeyEvent.h"

namespace stashwell {

class ItemDetailHost : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Every key of the item's editor comes here first; true when it was taken.
    virtual bool handleEditorKey(const PaletteKeyEvent& event) = 0;
    // The editor changed the item's text; saved after a pause.
    virtual void scheduleTextEdit(const QString& itemID, const QString& text) = 0;
    // The editor's text is the stored text again: a pending edit of it is dropped.
    virtual void cancelTextEdit(const QString& itemID) = 0;
    // Saves the pending edit now.
    virtual void commitTextEdit() = 0;
    virtual void openMarkup(const marrowdeck::ClipboardItem& item) = 0;
    virtual void toggleSensitiveBlur(const marrowdeck::ClipboardItem& item) = 0;
    // Opens the save picker for the selected item.
    virtual void saveSelected() = 0;
    // Copies a text the detail shows (and closes the palette).
    virtual void copyText(const QString& text, bool recordInHistory) = 0;
    // Pastes a text the detail shows into the application in front.
    virtual void pasteText(const QString& text) = 0;
    // The application a paste goes to; none when it is not known.
    virtual std::optional<QString> pasteTargetName() const = 0;

signals:
    void pasteTargetChanged();
    // An edit of an item's text was saved.
    void textSaved();
};

}  // namespace stashwell
