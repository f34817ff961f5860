#include "services/TerminalPaste.h"

#include <QBuffer>
#include <QDateTime>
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
    };
    return ids;
}

QString stamp() { return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")); }

std::optional<QString> writePrivatePng(const QByteArray& data, const QString& fileName) {
    QByteArray png = data;
    if (!data.startsWith("\x89PNG\r\n\x1a\n")) {
        const QImage image = QImage::fromData(data);
        png.clear();
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG")) {
            logWarning(logTerminal, QStringLiteral("could not convert the image to PNG for a terminal"));
            return std::nullopt;
        }
    }
    const QString dir = TerminalPaste::folder();
    if (const Result<void> made = XdgPaths::makePrivateFolder(dir); !made) {
        logWarning(logTerminal,
                   QStringLiteral("could not create the terminal pastes folder: ") + made.error().reason);
        return std::nullopt;
    }
    const QString path = dir + u'/' + fileName;
    if (const Result<void> written = WholeFileWriter::replace(path, png, WholeFileWriter::ownerOnly);
        !written) {
        logWarning(logTerminal, QStringLiteral("could not write terminal image: ") + written.error().reason);
        return std::nullopt;
    }
    return path;
}

}  // namespace

QString TerminalPaste::folder() {
    return XdgPaths::appFolder(XdgPaths::Kind::Cache) + QStringLiteral("/TerminalPastes");
}

bool TerminalPaste::isTerminal(const std::optional<RunningApplication>& application) {
    if (!application) return false;
    const auto& ids = terminalIdentifiers();
    return ids.contains(application->bundleIdentifier.toLower()) ||
           ids.contains(application->windowClass.toLower());
}

bool TerminalPaste::clipboardHasBareImage(const Pasteboard& pasteboard) {
    const QStringList types = pasteboard.types();
    const bool image = types.contains(PasteboardType::png) || types.contains(PasteboardType::tiff);
    if (!image) return false;
    for (const QString& type : types)
        if (type.startsWith(u"text/") || type == PasteboardType::gnomeCopiedFiles) return false;
    return true;
}

std::optional<QString> TerminalPaste::terminalImageFileForClipboard(const Pasteboard& pasteboard) {
    static std::int64_t cachedCount = -1;
    static QString cachedPath;
    const std::int64_t count = pasteboard.changeCount();
    if (count == cachedCount && QFileInfo::exists(cachedPath)) return cachedPath;
    auto data = pasteboard.data(PasteboardType::png);
    if (!data) data = pasteboard.data(PasteboardType::tiff);
    if (!data) return std::nullopt;
    const auto path = writePrivatePng(*data, QStringLiteral("clipboard-") + stamp() + QStringLiteral(".png"));
    if (!path) return std::nullopt;
    cachedCount = count;
    cachedPath = *path;
    return path;
}

QString TerminalPaste::safeBaseName(const QString& baseName) {
    QString name =
        QFileInfo(baseName).completeBaseName().isEmpty() ? baseName : QFileInfo(baseName).completeBaseName();
    QString safe;
    for (const QChar c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'.' || c == u'_' || c == u'-';
        safe += plain ? c : u'_';
    }
    while (!safe.isEmpty() && (safe.front() == u'.' || safe.front() == u'-')) safe.remove(0, 1);
    safe.truncate(80);
    if (safe.isEmpty() || safe.count(u'_') == safe.size()) return QStringLiteral("image");
    return safe;
}

std::optional<QString> TerminalPaste::writeTerminalImage(const QByteArray& data, const QString& baseName) {
    return writePrivatePng(data, safeBaseName(baseName) + u'-' + stamp() + QStringLiteral(".png"));
}

QString TerminalPaste::shellEscapedPath(const QString& path) {
    QString quoted = path;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

std::unique_ptr<QMimeData> TerminalPaste::copyPasteboardItems(const Pasteboard& pasteboard) {
    auto copy = std::make_unique<QMimeData>();
    for (const QString& type : pasteboard.types())
        if (const auto data = pasteboard.data(type)) copy->setData(type, *data);
    return copy;
}

void TerminalPaste::cleanTerminalPastes(const QDateTime& now) {
    const QFileInfoList files =
        QDir(folder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files)
        if (file.lastModified().secsTo(now) > keepSeconds) QFile::remove(file.filePath());
}

}  // namespace stashwell
