#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/linux/ICalendarTodo.h"
#include "platform/linux/VdirRemindersStore.h"

namespace stashwell {
namespace {

using Authorization = RemindersStore::Authorization;

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray corpusFile(const QString& name) {
    return read(QStringLiteral(STASHWELL_SOURCE_DIR "/tests/platform/linux/reminders-corpus/") + name);
}

struct StoreFixture {
    StoreFixture() : store(defaults, clock, root()) {}
    QString root() const { return tmp.path() + QStringLiteral("/Reminders"); }
    // Connects, as the user's "Connect" does, and waits for the answer.
    void connectFolder() {
        std::optional<bool> granted;
        store.requestAccess([&](bool answer, std::optional<QString>) { granted = answer; });
        clock.advance(0);
        ASSERT_EQ(granted, true);
    }

    QTemporaryDir tmp;
    FakeUserDefaults defaults;
    FakeClock clock;
    VdirRemindersStore store;
};

TEST(VdirRemindersStoreTest, ConnectingMakesTheFolderAndAFirstList) {
    StoreFixture f;
    EXPECT_EQ(f.store.authorization(), Authorization::notDetermined);
    f.connectFolder();
    EXPECT_EQ(f.store.authorization(), Authorization::granted);
    EXPECT_EQ(f.defaults.stringValue(VdirRemindersStore::folderKey), f.root());
    ASSERT_EQ(f.store.lists().size(), 1);
    EXPECT_EQ(f.store.lists()[0].title, "Reminders");
    EXPECT_EQ(QFileInfo(f.root()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // A folder that is no folder is no access.
    FakeUserDefaults other;
    write(f.tmp.path() + "/not-a-folder", "x");
    other.setValue(VdirRemindersStore::folderKey, f.tmp.path() + "/not-a-folder");
    VdirRemindersStore broken(other, f.clock, f.root());
    EXPECT_EQ(broken.authorization(), Authorization::denied);
}

TEST(VdirRemindersStoreTest, ConnectingAnExistingFolderKeepsItsListsAndModes) {
    StoreFixture f;
    write(f.root() + "/work/displayname", "Work\n");
    write(f.root() + "/work/color", "#3478F6FF");
    write(f.root() + "/home/color", "#34C759");
    write(f.root() + "/.hidden/displayname", "Hidden");
    QFile::setPermissions(f.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup);
    f.connectFolder();
    EXPECT_TRUE(QFileInfo(f.root()).permissions() & QFile::ReadGroup);
    const QList<RemindersStore::List> lists = f.store.lists();
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0], (RemindersStore::List{"home", "home", QColor(0x34, 0xC7, 0x59)}));
    EXPECT_EQ(lists[1], (RemindersStore::List{"work", "Work", QColor(0x34, 0x78, 0xF6, 0xFF)}));
}

TEST(VdirRemindersStoreTest, RemindersAreWrittenReadAndEditedInTheirFiles) {
    StoreFixture f;
    f.connectFolder();
    const QString list = f.store.lists()[0].id;
    const QString folder = f.root() + "/" + list;
    write(folder + "/other-name.ics", corpusFile("jtx-board.ics"));
    write(folder + "/done.ics", corpusFile("thunderbird-status-only.ics"));

    const Result<QString> added = f.store.create(list, QStringLiteral("Buy milk"));
    ASSERT_TRUE(added);
    EXPECT_TRUE(QFile::exists(folder + "/" + *added + ".ics"));
    auto titles = [&] {
        QStringList open;
        for (const auto& reminder : f.store.incompleteReminders(list)) open.append(reminder.title);
        open.sort();
        return open;
    };
    EXPECT_EQ(titles(), QStringList({"Buy milk",
                                     "Zahnarzt anrufen – Termin für Lena verschieben, bevor die Praxis "
                                     "schließt"}));
    EXPECT_TRUE(f.store.incompleteReminders(QStringLiteral("no-such-list")).isEmpty());

    // Found by its UID, not by its file's name; other tools' properties stay.
    const QString uid = QStringLiteral("1ef8d8c2-3b6f-4a0e-9d4e-0c7c5f1b2a33");
    ASSERT_TRUE(f.store.setCompleted(uid, true));
    EXPECT_TRUE(f.store.reminder(uid)->completed);
    EXPECT_EQ(titles(), QStringList({"Buy milk"}));
    const QByteArray edited = read(folder + "/other-name.ics");
    for (const char* kept : {"RRULE:FREQ=MONTHLY;BYMONTHDAY=18\r\n", "X-TASKS-ORG-ORDER:2\r\n",
                             "BEGIN:VALARM\r\nACTION:DISPLAY\r\n", "TZOFFSETFROM:+0200\r\n"})
        EXPECT_TRUE(edited.contains(kept)) << kept;

    ASSERT_TRUE(f.store.setTitle(*added, QStringLiteral("Buy oat milk")));
    EXPECT_EQ(f.store.reminder(*added)->title, "Buy oat milk");
    ASSERT_TRUE(f.store.remove(*added));
    EXPECT_FALSE(QFile::exists(folder + "/" + *added + ".ics"));
    EXPECT_FALSE(f.store.reminder(*added));
    EXPECT_FALSE(f.store.remove(*added));
    EXPECT_FALSE(f.store.create(QStringLiteral("gone"), QStringLiteral("x")));
    // No temporary file is left behind by the writes.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({"displayname", "done.ics", "other-name.ics"}));
}

TEST(VdirRemindersStoreTest, IdsAreNeverPathsAndLinksAreNotFollowed) {
    StoreFixture f;
    f.connectFolder();
    const QString list = f.store.lists()[0].id;
    write(f.tmp.path() + "/outside/secret.ics", corpusFile("todoman.ics"));
    QFile::link(f.tmp.path() + "/outside/secret.ics", f.root() + "/" + list + "/link.ics");
    QFile::link(f.tmp.path() + "/outside", f.root() + "/linked-list");
    EXPECT_TRUE(f.store.incompleteReminders(list).isEmpty());
    EXPECT_EQ(f.store.lists().size(), 1);
    for (const QString& id : {QStringLiteral("../outside/secret.ics"), QStringLiteral("/etc/passwd"),
                              QStringLiteral("b7c9a2d4e0f64e6a8a1f2c3d4e5f6a7b@todoman")})
        EXPECT_FALSE(f.store.reminder(id)) << id.toStdString();
    EXPECT_FALSE(f.store.create(QStringLiteral("../outside"), QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(f.tmp.path() + "/outside/x.ics"));
}

TEST(VdirRemindersStoreTest, ChangesMadeOutsideAreTold) {
    StoreFixture f;
    f.connectFolder();
    const QString folder = f.root() + "/" + f.store.lists()[0].id;
    write(folder + "/a.ics", corpusFile("todoman.ics"));
    f.store.observe();
    QSignalSpy changed(&f.store, &RemindersStore::changed);
    f.clock.advance(VdirRemindersStore::pollSeconds);
    EXPECT_EQ(changed.count(), 0);

    // Edited in place by another program: the folder itself does not change.
    QByteArray bytes = read(folder + "/a.ics");
    bytes.replace("Renew passport", "Renew the passport");
    write(folder + "/a.ics", bytes);
    f.clock.advance(VdirRemindersStore::pollSeconds);
    EXPECT_EQ(changed.count(), 1);
    f.clock.advance(VdirRemindersStore::pollSeconds);
    EXPECT_EQ(changed.count(), 1);
}

}  // namespace
}  // namespace stashwell
