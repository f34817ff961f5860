#pragma once
// The requests the palette model sends to the application shell, which
// carries them out (pasteboard, files, panel window, system settings).
// Stand-in of the palette subsystem: holds only what the shell needs for now.
#include <QByteArray>
#include <QPointF>
#include <QString>
#include <optional>
#include <variant>

#include "MarrowdeckCore/History/ClipboardItem.h"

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
struct OpenSettings {};
struct RequestAccessibility {};
struct EnableScreenshotImport {};
struct OpenScreenshotOptions {};
struct SetUpScreenshots {};
struct ResetPanelPosition {};
struct PickColor {};
}  // namespace command

using PaletteCommand =
    std::variant<command::Paste, command::Copy, command::PasteText, command::CopyText, command::ExportCSV,
                 command::PanelMoved, command::MarkupDone, command::DownloadImage, command::SaveImageAs,
                 command::PutOnClipboard, command::Hide, command::OpenSettings, command::RequestAccessibility,
                 command::EnableScreenshotImport, command::OpenScreenshotOptions, command::SetUpScreenshots,
                 command::ResetPanelPosition, command::PickColor>;

}  // namespace stashwell
