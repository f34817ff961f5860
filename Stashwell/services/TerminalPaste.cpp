/*
 * Turns a clipboard image into a file whose path can be pasted into a terminal. Predicates tell
 * whether the front application is a terminal and whether the clipboard holds nothing but an
 * image; terminalImageFileForClipboard() then fetches the data and has writeTerminalImage()
 * convert, name and store it. The last file is remembered together with the clipboard's change
 * count, so that pasting again does not write it again. That record is shared static state without
 * a lock.
 */
#include "services/TerminalPaste.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include "foundation/Log.h"
#include "platform/Pasteboard.h"
#include "platform/WholeFileWriter.h"
#include "platform/XdgPaths.h"

namespace stashwell {

namespace {

// Entries must be lower case, because isTerminal() lowers the application's names before it looks
// them up.
const QSet<QString>& terminalIdentifiers() {
    static const QSet<QString> ids{
        "org.gnome.terminal",
        "gnome-terminal",
        "gnome-terminal-server",
        "org.gnome.console",
        "kgx",
        "org.gnome.ptyxis",
        "ptyxis",
        "org.kde.konsole",
        "konsole",
        "xterm",
        "uxterm",
        "urxvt",
        "rxvt",
        "alacritty",
        "org.alacritty",
        "kitty",
        "org.wezfurlong.wezterm",
        "wezterm",
        "com.gexperts.tilix",
        "tilix",
        "xfce4-terminal",
        "terminator",
        "foot",
        "footclient",
        "st",
        "st-256color",
        "lxterminal",
        "mate-terminal",
        "qterminal",
        "terminology",
        "io.elementary.terminal",
        "com.mitchellh.ghostty",
        "ghostty",
        "dev.warp.warp",
        "warp",
        "hyper",
        "tabby",
        "rio",
        "com.raphaelamorim.rio",
    };
    return ids;
}

// The last file made for the clipboard's image, and the clipboard state it
// was made from.
struct LastTerminalImage {
    // Count and path are replaced together, so the path belongs to the clipboard state with this
    // count; -1 is the value before the first image.
    std::int64_t changeCount = -1;
    QString path;
};
LastTerminalImage lastTerminalImage;

// Data with the PNG signature is passed on undecoded, byte for byte. Other data is decoded and
// encoded again, and gives none when Qt cannot read it as an image.
std::optional<QByteArray> asPng(const QByteArray& data) {
    if (data.startsWith("\x89PNG\r\n\x1a\n")) return data;
    const QImage image = QImage::fromData(data);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) return std::nullopt;
    return png;
}

}  // namespace

QString TerminalPaste::folder() {
    return XdgPaths::appFolder(XdgPaths::Kind::Cache) + QStringLiteral("/TerminalPastes");
}

// Either name is enough, the identifier or the window class, compared without regard to case.
bool TerminalPaste::isTerminal(const std::optional<RunningApplication>& application) {
    if (!application) return false;
    const auto& ids = terminalIdentifiers();
    return ids.contains(application->bundleIdentifier.toLower()) ||
           ids.contains(application->windowClass.toLower());
}

bool TerminalPaste::pastesOnlyTheSelection(const std::optional<RunningApplication>& application) {
    if (!application) return false;
    static const QSet<QString> ids{"xterm", "uxterm",       "urxvt", "urxvtc",
                                   "rxvt",  "rxvt-unicode", "aterm", "eterm"};
    return ids.contains(application->bundleIdentifier.toLower()) ||
           ids.contains(application->windowClass.toLower());
}

bool TerminalPaste::clipboardHasBareImage(const Pasteboard& pasteboard) {
    const QStringList types = pasteboard.types();
    const bool image = types.contains(PasteboardType::png) || types.contains(PasteboardType::tiff);
    if (!image) return false;
    // An image offered along with text/html, for example, is not bare: the clipboard then has a
    // text form that a terminal can take.
    for (const QString& type : types)
        if (type.startsWith(u"text/") || type == PasteboardType::gnomeCopiedFiles) return false;
    return true;
}

std::optional<QString> TerminalPaste::terminalImageFileForClipboard(const Pasteboard& pasteboard) {
    // Read before the data: should the clipboard change in between, the file is filed under the
    // older count and the next call makes a new one.
    const std::int64_t count = pasteboard.changeCount();
    // The file may be gone although the clipboard is unchanged, as cleanTerminalPastes() deletes
    // by age.
    if (count == lastTerminalImage.changeCount && QFileInfo::exists(lastTerminalImage.path))
        return lastTerminalImage.path;
    // PNG is asked for first because it needs no conversion.
    auto data = pasteboard.data(PasteboardType::png);
    if (!data) data = pasteboard.data(PasteboardType::tiff);
    if (!data) return std::nullopt;
    const auto path = writeTerminalImage(*data, QStringLiteral("screenshot"));
    if (!path) return std::nullopt;
    // Reached only when the file was written; after a failure the next call tries again.
    lastTerminalImage = {count, *path};
    return path;
}

QString TerminalPaste::safeBaseName(const QString& name) {
    // Runs of anything but letters and digits become one "-", none at the
    // ends; the base is cut by characters, never inside a surrogate pair.
    QList<char32_t> base;
    bool pendingDash = false;
    for (const char32_t c : name.toLower().toUcs4()) {
        if (!QChar::isLetterOrNumber(c)) {
            // A dash waits until another letter or digit follows, and is not noted while the base
            // is empty. "Screen Shot (2).PNG" becomes "screen-shot-2-png".
            pendingDash = !base.isEmpty();
            continue;
        }
        if (pendingDash) base << U'-';
        pendingDash = false;
        base << c;
    }
    // The cut can fall just behind a dash, as with 59 letters, a space and another word, so the
    // ends are tidied after it.
    base = base.mid(0, maxBaseLength);
    while (!base.isEmpty() && base.back() == U'-') base.removeLast();
    if (base.isEmpty()) return QStringLiteral("image");
    return QString::fromUcs4(base.constData(), base.size());
}

QString TerminalPaste::fileName(const QString& name, const QDateTime& now) {
    // UTC does not repeat an hour when the local clock is set back.
    return safeBaseName(name) + u'-' + now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss")) +
           QStringLiteral(".png");
}

std::optional<QString> TerminalPaste::writeTerminalImage(const QByteArray& data, const QString& name,
                                                         const QDateTime& now) {
    // Converted before the folder is made, so data that is no image leaves nothing on disk.
    const auto png = asPng(data);
    if (!png) {
        logWarning(logTerminal, QStringLiteral("couldn't write image for pasting: not an image"));
        return std::nullopt;
    }
    const QString dir = folder();
    if (const Result<void> made = XdgPaths::makePrivateFolder(dir); !made) {
        logWarning(logTerminal, QStringLiteral("couldn't write image for pasting: ") + made.error().reason);
        return std::nullopt;
    }
    // A second image under the same name within the same second gets a name
    // of its own: a path pasted before must keep showing its own image.
    const QString file = fileName(name, now);
    QString path = dir + u'/' + file;
    // Cuts off the four characters of ".png" to put the number before them: the second image gets
    // "-2", the third "-3".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir + u'/' + file.chopped(4) + u'-' + QString::number(n) + QStringLiteral(".png");
    if (const Result<void> written = WholeFileWriter::replace(path, *png, WholeFileWriter::ownerOnly);
        !written) {
        logWarning(logTerminal,
                   QStringLiteral("couldn't write image for pasting: ") + written.error().reason);
        return std::nullopt;
    }
    return path;
}

std::optional<QString> TerminalPaste::shellEscapedPath(const QString& path) {
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control) return std::nullopt;
    QString quoted = path;
    // Inside single quotes a shell takes everything literally but the quote itself, so each one
    // closes the string, adds an escaped quote and opens it again: it's.png becomes 'it'\''s.png'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// Copies the data of each type into an object the caller owns; a type whose data cannot be had is
// left out.
std::unique_ptr<QMimeData> TerminalPaste::copyPasteboardItems(const Pasteboard& pasteboard) {
    auto copy = std::make_unique<QMimeData>();
    for (const QString& type : pasteboard.types())
        if (const auto data = pasteboard.data(type)) copy->setData(type, *data);
    return copy;
}

void TerminalPaste::cleanTerminalPastes(const QDateTime& now) {
    const QFileInfoList files =
        QDir(folder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        // A file whose time cannot be read counts as old.
        const QDateTime modified = file.lastModified();
        // A file aged exactly 604,800 seconds stays, and so does one dated in the future, whose
        // age is negative. The result of the removal is not checked; a file that stays is met
        // again at the next cleaning.
        if (!modified.isValid() || modified.secsTo(now) > keepSeconds) QFile::remove(file.filePath());
    }
}

}  // namespace stashwell
