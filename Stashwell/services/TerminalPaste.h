#pragma once
// Pasting images into terminals as file paths: the image goes to a private
// file under ~/.cache/Stashwell/TerminalPastes and its quoted path is pasted.
// Stand-in of the capture subsystem: holds only what the shell needs for now.
#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Workspace.h"

namespace stashwell {

class Pasteboard;

class TerminalPaste {
public:
    static constexpr qint64 keepSeconds = 604'800;  // 7 days

    static QString folder();
    // True when the application is one of the known terminal emulators.
    static bool isTerminal(const std::optional<RunningApplication>& application);
    // The clipboard holds PNG or TIFF data and neither text nor a file link.
    static bool clipboardHasBareImage(const Pasteboard& pasteboard);
    // A PNG file of the clipboard's image, reused for the same clipboard state.
    static std::optional<QString> terminalImageFileForClipboard(const Pasteboard& pasteboard);
    // Writes the image as PNG under a safe name made from baseName and a time
    // stamp; the file's path, or none on failure (logged, and no part of the
    // file left behind).
    static std::optional<QString> writeTerminalImage(const QByteArray& data, const QString& baseName);
    // The path in single quotes, safe to type at a shell prompt whatever it holds.
    static QString shellEscapedPath(const QString& path);
    // A file name of letters, digits, ".", "_" and "-" only, never starting
    // with "." or "-" ("image" when nothing is left).
    static QString safeBaseName(const QString& baseName);
    static std::unique_ptr<QMimeData> copyPasteboardItems(const Pasteboard& pasteboard);
    static void cleanTerminalPastes(const QDateTime& now);
};

}  // namespace stashwell
