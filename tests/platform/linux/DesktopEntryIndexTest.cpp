/*
 * Checks how desktop entries are read and how a window or a recorded name is traced back to its
 * application. Most tests write small entries into temporary folders, build an index over them and
 * look applications up by window class, id or name. The folders are given in order of precedence,
 * the user's before the system's. The index answers from what it has read, so a file added later
 * is seen only after a reread, which the last test controls with a clock of its own.
 */
#include "platform/linux/DesktopEntryIndex.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace stashwell {
namespace {

// Makes the folders on the way, as for kde/konsole.desktop. A failed ASSERT leaves just this
// helper and not the calling test, which then goes on without the entry.
void writeEntry(const QString& folder, const QString& relativePath, const QByteArray& contents) {
    const QString path = QDir(folder).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

TEST(DesktopEntryIndexTest, ParseReadsTheMainGroupWithTheLocalisedName) {
    const QByteArray contents =
        "# comment\n[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Texteditor\n"
        "Name[de_CH]=Texteditor CH\nIcon=org.gnome.TextEditor\nStartupWMClass=gnome-text-editor\n"
        "[Desktop Action new-window]\nName=New Window\n";
    // There is no Name[de_AT], so the language alone decides and Name[de] is taken; de_CH below
    // has a line of its own, which wins over de. The Name in the action group after the main one
    // must not replace any of them.
    const auto german = DesktopEntryIndex::parse(contents, "org.gnome.TextEditor", "de_AT");
    ASSERT_TRUE(german);
    EXPECT_EQ(german->name, "Texteditor");
    EXPECT_EQ(DesktopEntryIndex::parse(contents, "x", "de_CH")->name, "Texteditor CH");
    // No English name is listed, so the plain Name is used.
    const auto english = DesktopEntryIndex::parse(contents, "org.gnome.TextEditor", "en_GB");
    EXPECT_EQ(english->name, "Text Editor");
    EXPECT_EQ(english->icon, "org.gnome.TextEditor");
    EXPECT_EQ(english->startupWMClass, "gnome-text-editor");

    EXPECT_EQ(DesktopEntryIndex::parse("[Desktop Entry]\nType=Link\nName=x\n", "x", "C"), std::nullopt);
    EXPECT_EQ(DesktopEntryIndex::parse("[Desktop Entry]\nType=Application\nHidden=true\n", "x", "C"),
              std::nullopt);
    // In the file the value reads A\sB\\C: \s stands for a space and the doubled backslash for
    // one.
    EXPECT_EQ(
        DesktopEntryIndex::parse("[Desktop Entry]\nType=Application\nName=A\\sB\\\\C\n", "x", "C")->name,
        "A B\\C");
    // Without a Name the id given to parse() serves as the name.
    EXPECT_EQ(DesktopEntryIndex::parse("[Desktop Entry]\nType=Application\n", "fallback", "C")->name,
              "fallback");
}

TEST(DesktopEntryIndexTest, WindowClassesFindTheirApplications) {
    QTemporaryDir user, system;
    writeEntry(system.path(), "org.gnome.Terminal.desktop",
               "[Desktop Entry]\nType=Application\nName=Terminal\n"
               "StartupWMClass=Gnome-terminal\n");
    writeEntry(system.path(), "firefox-esr.desktop", "[Desktop Entry]\nType=Application\nName=Firefox ESR\n");
    writeEntry(system.path(), "org.keepassxc.KeePassXC.desktop",
               "[Desktop Entry]\nType=Application\nName=KeePassXC\n");
    writeEntry(system.path(), "kde/konsole.desktop", "[Desktop Entry]\nType=Application\nName=Konsole\n");
    // The user's own copy wins over the system's, and a hidden one removes it.
    writeEntry(user.path(), "firefox-esr.desktop", "[Desktop Entry]\nType=Application\nName=My Firefox\n");
    // An id is the path below the folder with each slash turned into a dash, so this file hides
    // the system's kde/konsole.desktop.
    writeEntry(user.path(), "kde-konsole.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n");

    DesktopEntryIndex index({user.path(), system.path()}, "en_US");
    // Terminal is found by its StartupWMClass, firefox-esr by its id. KeePassXC is found without a
    // StartupWMClass, although its id is the longer org.keepassxc.KeePassXC. The hidden konsole
    // and the unknown xterm give nothing.
    const struct {
        QString instance, windowClass;
        std::optional<QString> id;
        QString name;
    } cases[] = {
        {"gnome-terminal-server", "Gnome-terminal", "org.gnome.Terminal", "Terminal"},
        {"Navigator", "firefox-esr", "firefox-esr", "My Firefox"},
        {"keepassxc", "KeePassXC", "org.keepassxc.KeePassXC", "KeePassXC"},
        {"konsole", "konsole", std::nullopt, {}},
        {"xterm", "XTerm", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto entry = index.forWindowClass(c.instance, c.windowClass);
        EXPECT_EQ(entry ? std::optional(entry->id) : std::nullopt, c.id) << c.windowClass.toStdString();
        if (entry) {
            EXPECT_EQ(entry->name, c.name);
        }
    }
    EXPECT_EQ(index.byId("org.gnome.Terminal")->name, "Terminal");
    EXPECT_EQ(index.byId("kde-konsole"), std::nullopt);

    // Names are what the history records of an application: exact, localised.
    EXPECT_EQ(index.byName("Terminal")->id, "org.gnome.Terminal");
    EXPECT_EQ(index.byName("My Firefox")->id, "firefox-esr");
    EXPECT_EQ(index.byName("Firefox ESR"), std::nullopt) << "the user's copy replaced it";
    EXPECT_EQ(index.byName("terminal"), std::nullopt);
    EXPECT_EQ(index.byName("Konsole"), std::nullopt) << "hidden";
    EXPECT_EQ(index.byName(""), std::nullopt);
}

TEST(DesktopEntryIndexTest, ApplicationsInstalledLaterAreFoundOnceAMinuteHasPassed) {
    QTemporaryDir folder;
    std::chrono::steady_clock::time_point now{};
    // The clock reads the local variable by reference, so moving now on moves the index's time
    // without any waiting.
    DesktopEntryIndex index({folder.path()}, "C", [&] { return now; });
    EXPECT_EQ(index.forWindowClass("xterm", "XTerm"), std::nullopt);

    writeEntry(folder.path(), "xterm.desktop", "[Desktop Entry]\nType=Application\nName=XTerm\n");
    now += DesktopEntryIndex::rereadInterval - std::chrono::seconds(1);
    EXPECT_EQ(index.forWindowClass("xterm", "XTerm"), std::nullopt)
        << "misses do not read the disk every time";
    // Exactly one interval has now passed, which is enough for a miss to read the folders again; a
    // second earlier it was not.
    now += std::chrono::seconds(1);
    ASSERT_TRUE(index.forWindowClass("xterm", "XTerm"));
    EXPECT_EQ(index.byId("xterm")->name, "XTerm");

    writeEntry(folder.path(), "other.desktop", "[Desktop Entry]\nType=Application\nName=Other\n");
    EXPECT_EQ(index.byId("other"), std::nullopt);
    // Reads the folders at once, however little time has passed since the last reading.
    index.refresh();
    EXPECT_EQ(index.byId("other")->name, "Other");
}

}  // namespace
}  // namespace stashwell
