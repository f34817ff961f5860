#pragma once
// Pasting images into terminals as file paths: the image goes to a private
// PNG file under ~/.cache/Stashwell/TerminalPastes and its quoted path is
// pasted as text. Files older than a week go at the next launch. Main
// thread only.
#include <QByteArray>
#include <QDateTime>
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
    static constexpr qsizetype maxBaseLength = 60;

    static QString folder();
    // True when the application is one of the known terminal emulators.
    static bool isTerminal(const std::optional<RunningApplication>& application);
    // True for the terminals that have no key to paste the clipboard (xterm
    // and the rxvt family): they paste the primary selection only, with
    // Shift+Insert or the middle button, so a synthetic paste never arrives.
    static bool pastesOnlyTheSelection(const std::optional<RunningApplication>& application);
    // The clipboard holds PNG or TIFF data and neither text nor a file link.
    static bool clipboardHasBareImage(const Pasteboard& pasteboard);
    // A PNG file of the clipboard's image, reused while the clipboard holds
    // the same state and the file is there; none without an image.
    static std::optional<QString> terminalImageFileForClipboard(const Pasteboard& pasteboard);
    // Writes the image as a private PNG file named after `name` and the
    // time; the file's path, or none on failure (logged, and no part of the
    // file left behind).
    static std::optional<QString> writeTerminalImage(const QByteArray& data, const QString& name,
                                                     const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The path in single quotes, safe to type at a shell prompt whatever
    // characters it holds; none for a path with control characters, which
    // a terminal would act on before the shell sees them.
    static std::optional<QString> shellEscapedPath(const QString& path);
    // The file name's base: lower case, every run of characters that are
    // neither letters nor digits one "-", none at either end, at most
    // maxBaseLength characters; "image" when nothing is left.
    static QString safeBaseName(const QString& name);
    // The file name for an image named `name` written at `now`:
    // base-yyyyMMddTHHmmss.png (UTC).
    static QString fileName(const QString& name, const QDateTime& now);
    static std::unique_ptr<QMimeData> copyPasteboardItems(const Pasteboard& pasteboard);
    // Removes the files last changed more than keepSeconds before `now`.
    static void cleanTerminalPastes(const QDateTime& now);
};

}  // namespace stashwell
