#pragma once
// The installed applications as their .desktop files describe them, looked
// up by the class an X window carries. The desktop-file id ("firefox-esr",
// "org.gnome.Terminal") is what the rest of the app uses as an
// application's identifier.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace stashwell {

struct DesktopEntry {
    QString id;    // file name without ".desktop", subfolders joined with "-"
    QString name;  // localised Name when the file has one for our locale
    QString icon;  // theme icon name or absolute path; may be empty
    QString startupWMClass;
    bool operator==(const DesktopEntry&) const = default;
};

class DesktopEntryIndex {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A lookup that finds nothing reads the folders again, at most this often,
    // so applications installed while we run are found.
    static constexpr std::chrono::seconds rereadInterval{60};

    // applicationFolders: most important first (the user's own folder, then
    // the system's), as XDG_DATA_HOME and XDG_DATA_DIRS order them.
    explicit DesktopEntryIndex(QStringList applicationFolders, QString locale = QString(),
                               Clock clock = std::chrono::steady_clock::now);

    // ~/.local/share/applications, then each XDG_DATA_DIRS entry's applications.
    static QStringList standardFolders();

    std::optional<DesktopEntry> byId(const QString& id);
    // The first entry, in lookup order, whose Name is exactly this name.
    std::optional<DesktopEntry> byName(const QString& name);
    // The entry for a window of this WM_CLASS: its StartupWMClass, else its
    // id (whole or last dotted part) equal to the class or instance,
    // letter case ignored.
    std::optional<DesktopEntry> forWindowClass(const QString& instance, const QString& windowClass);

    // Reads one file's [Desktop Entry] group; none when it is not an
    // application entry or hidden.
    static std::optional<DesktopEntry> parse(const QByteArray& contents, const QString& id,
                                             const QString& locale);

    // Every application entry, in lookup order, read afresh.
    QList<DesktopEntry> all();

    // Forgets what was read, so the next lookup sees newly installed files.
    void refresh() { loaded_ = false; }

private:
    void load();
    // After a miss: true when the folders were read again.
    bool rereadAfterMiss();
    std::optional<DesktopEntry> findForWindowClass(const QString& instance, const QString& windowClass) const;

    QStringList folders_;
    QString locale_;
    Clock clock_;
    std::chrono::steady_clock::time_point loadedAt_{};
    bool loaded_ = false;
    QHash<QString, DesktopEntry> entries_;
    QStringList order_;  // ids in lookup order
};

}  // namespace stashwell
