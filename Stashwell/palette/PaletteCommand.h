#pragma once
// The requests the palette model sends to the application shell, which
// carries them out (clipboard, files, links, the panel window, system
// settings). The model never waits for them: the shell reports back, where
// there is something to report, by a toast or a change of the model.
#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QUrl>
#include <optional>
#include <variant>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "calendar/CalendarEvent.h"

namespace stashwell {

namespace command {
using marrowdeck::ClipboardItem;
struct Paste {
    ClipboardItem item;
};
struct Copy {
    ClipboardItem item;
};
struct PasteText {
    QString text;
    bool recordInHistory = false;
    bool concealed = false;
};
struct CopyText {
    QString text;
    bool recordInHistory = false;
    bool concealed = false;
};
struct ExportCSV {
    QString text;
    QString suggestedName;
};
struct PanelMoved {
    QPointF point;
};
struct MarkupDone {
    QByteArray png;
    std::optional<ClipboardItem> source;
    bool paste = false;
};
struct DownloadImage {
    ClipboardItem item;
};
struct SaveImageAs {
    ClipboardItem item;
};
struct PutOnClipboard {
    ClipboardItem item;
};
struct Hide {};
struct RequestAccessibility {};
struct EnableScreenshotImport {};
struct OpenScreenshotOptions {};
struct SetUpScreenshots {};
struct ResetPanelPosition {};
struct PickColor {};
// Opens a link or a file with the user's preferred application.
struct OpenURL {
    QUrl url;
};
// Joins an event's meeting for the event's account.
struct JoinMeeting {
    MeetingLink link;
    QString account;
    bool useBrowserProfiles = true;
};
// Opens an event's calendar page for the event's account.
struct OpenCalendarPage {
    QUrl url;
    QString account;
    bool useBrowserProfiles = true;
};
// Tells the user, by a desktop notification, what the hidden palette would
// have shown in its toast.
struct Notify {
    QString text;
};
struct Quit {};
}  // namespace command

using PaletteCommand =
    std::variant<command::Paste, command::Copy, command::PasteText, command::CopyText, command::ExportCSV,
                 command::PanelMoved, command::MarkupDone, command::DownloadImage, command::SaveImageAs,
                 command::PutOnClipboard, command::Hide, command::RequestAccessibility,
                 command::EnableScreenshotImport, command::OpenScreenshotOptions, command::SetUpScreenshots,
                 command::ResetPanelPosition, command::PickColor, command::OpenURL, command::JoinMeeting,
                 command::OpenCalendarPage, command::Notify, command::Quit>;

}  // namespace stashwell
