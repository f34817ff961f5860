/*
 * Reads .desktop files into a table keyed by id and answers lookups by id, name or window class
 * from it. The first lookup loads the folders, and one that misses may load them again once the
 * table is old enough, then search a second time. order_ holds each id met, in folder order, while
 * entries_ holds just those that parsed as visible applications, so walks over order_ must expect
 * ids without an entry. Results are copies, which stay valid when a later load empties the table.
 */
#include "platform/linux/DesktopEntryIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>

#include <functional>

namespace stashwell {
namespace {

// Works left to right and consumes each escape as a pair, so two backslashes followed by "n"
// become one backslash and an "n", not a line break. A lone backslash at the end is kept; before
// an unlisted character it is dropped.
QString unescape(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
            case 's':
                out += QLatin1Char(' ');
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 't':
                out += QLatin1Char('\t');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            default:
                out += next;
                break;
        }
    }
    return out;
}

// "org.gnome.Terminal" gives "Terminal"; an id without a dot comes back whole.
QString lastDottedPart(const QString& id) { return id.section(QLatin1Char('.'), -1); }

}  // namespace

DesktopEntryIndex::DesktopEntryIndex(QStringList applicationFolders, QString locale, Clock clock)
    : folders_(std::move(applicationFolders)),
      locale_(locale.isEmpty() ? QLocale::system().name() : locale),
      clock_(std::move(clock)) {}

QStringList DesktopEntryIndex::standardFolders() {
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

std::optional<DesktopEntry> DesktopEntryIndex::parse(const QByteArray& contents, const QString& id,
                                                     const QString& locale) {
    // "de_DE" gives "de", the fallback when a file has no name for the full locale.
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    QHash<QString, QString> values;
    bool inMainGroup = false;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header switches reading off, so the Name of an action group further
            // down cannot be taken for the application's.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines with nothing before it.
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        // The first value of a repeated key wins.
        if (!values.contains(key)) values.insert(key, unescape(line.mid(equals + 1).trimmed()));
    }
    if (values.value(QStringLiteral("Type")) != QLatin1String("Application")) return std::nullopt;
    if (values.value(QStringLiteral("Hidden")) == QLatin1String("true")) return std::nullopt;
    DesktopEntry entry;
    entry.id = id;
    // From most to least specific: for "de_DE" the keys are Name[de_DE], Name[de], Name. An empty
    // value counts as absent, and with none left the id serves as the name.
    for (const QString& key : {QStringLiteral("Name[%1]").arg(locale),
                               QStringLiteral("Name[%1]").arg(language), QStringLiteral("Name")}) {
        if (!values.value(key).isEmpty()) {
            entry.name = values.value(key);
            break;
        }
    }
    if (entry.name.isEmpty()) entry.name = id;
    entry.icon = values.value(QStringLiteral("Icon"));
    entry.startupWMClass = values.value(QStringLiteral("StartupWMClass"));
    return entry;
}

void DesktopEntryIndex::load() {
    if (loaded_) return;
    entries_.clear();
    order_.clear();
    for (const QString& folder : folders_) {
        const QDir root(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id comes from the path below the folder: "kde/viewer.desktop" becomes
            // "kde-viewer".
            QString id = root.relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            // The first folder that holds an id decides it, even when its entry is hidden.
            if (order_.contains(id)) continue;
            // Recorded before the file is opened or parsed, so an unreadable file also keeps later
            // folders from supplying the same id.
            order_.append(id);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            // Bounds the memory one file can take; anything beyond 256 KiB is not looked at.
            constexpr qint64 limit = 256 * 1024;
            if (auto entry = parse(file.read(limit), id, locale_)) entries_.insert(id, *entry);
        }
    }
    loaded_ = true;
    // Starts the waiting time that rereadAfterMiss() measures.
    loadedAt_ = clock_();
}

QList<DesktopEntry> DesktopEntryIndex::all() {
    // Forces a fresh read whatever the table's age. That also restarts the interval, so a miss
    // soon afterwards does not read the folders again.
    loaded_ = false;
    load();
    QList<DesktopEntry> entries;
    for (const QString& id : std::as_const(order_))
        if (const auto it = entries_.constFind(id); it != entries_.constEnd()) entries.append(*it);
    return entries;
}

// Keeps repeated lookups of something not installed from walking the folders each time: a miss 59
// seconds after the last load returns false, one at 60 reads again. A lookup that has just loaded
// the table normally gets false here.
bool DesktopEntryIndex::rereadAfterMiss() {
    if (clock_() - loadedAt_ < rereadInterval) return false;
    loaded_ = false;
    load();
    return true;
}

std::optional<DesktopEntry> DesktopEntryIndex::byId(const QString& id) {
    load();
    auto it = entries_.constFind(id);
    // The search has to be repeated after a reread, because load() clears the table and with it
    // any iterator into it.
    if (it == entries_.constEnd() && rereadAfterMiss()) it = entries_.constFind(id);
    if (it == entries_.constEnd()) return std::nullopt;
    return *it;
}

std::optional<DesktopEntry> DesktopEntryIndex::byName(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    load();
    // Kept as a lambda so the same search can run before and after a reread. The comparison is
    // exact, letter case included.
    const auto find = [&]() -> std::optional<DesktopEntry> {
        for (const QString& id : std::as_const(order_))
            if (const auto entry = entries_.constFind(id);
                entry != entries_.constEnd() && entry->name == name)
                return *entry;
        return std::nullopt;
    };
    if (auto entry = find()) return entry;
    if (rereadAfterMiss()) return find();
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntryIndex::forWindowClass(const QString& instance,
                                                              const QString& windowClass) {
    load();
    if (auto entry = findForWindowClass(instance, windowClass)) return entry;
    if (rereadAfterMiss()) return findForWindowClass(instance, windowClass);
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntryIndex::findForWindowClass(const QString& instance,
                                                                  const QString& windowClass) const {
    // An empty first value never matches, so an entry without StartupWMClass is not picked for a
    // window whose class is empty too.
    const auto same = [](const QString& a, const QString& b) {
        return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
    };
    using Test = std::function<bool(const DesktopEntry&)>;
    // Strongest evidence first: the declared class against the window's class, then against its
    // instance, then the whole id, then its last part. A window of class "terminal" finds
    // "org.gnome.Terminal" through the last test.
    const Test tests[] = {
        [&](const DesktopEntry& e) { return same(e.startupWMClass, windowClass); },
        [&](const DesktopEntry& e) { return same(e.startupWMClass, instance); },
        [&](const DesktopEntry& e) { return same(e.id, windowClass) || same(e.id, instance); },
        [&](const DesktopEntry& e) {
            return same(lastDottedPart(e.id), windowClass) || same(lastDottedPart(e.id), instance);
        },
    };
    // Each test goes through all entries before a weaker one is tried, so a StartupWMClass match
    // in the last folder beats an id match in the first. Folder order decides only between matches
    // of the same test.
    for (const Test& test : tests) {
        for (const QString& id : order_) {
            auto it = entries_.constFind(id);
            if (it != entries_.constEnd() && test(*it)) return *it;
        }
    }
    return std::nullopt;
}

}  // namespace stashwell
