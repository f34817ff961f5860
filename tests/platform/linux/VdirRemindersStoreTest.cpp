#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <cstring>

#include <QTest>

#include "foundation/PreferenceKeys.h"
#include "platform/ModalState.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/InlineWorkQueues.h"
#include "platform/linux/ICalendarTodo.h"
#include "platform/linux/LinuxFileSystem.h"
#include "platform/linux/VdirRemindersStore.h"
#include "services/RemindersService.h"
#include "support/qt/LogCapture.h"
#include "support/qt/TestDeadline.h"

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

// The real files and inotify watches, except for the folders a test says
// cannot be watched (as when the system has no watch to spare).
struct PartlyWatchedFiles final : FileSystem {
    Result<QStringList> list(const QString& folder) override { return real.list(folder); }
    Result<FileFacts> facts(const QString& path) override { return real.facts(path); }
    bool hasScreenCaptureMarker(const QString& path) override { return real.hasScreenCaptureMarker(path); }
    Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) override {
        return real.readRegularFile(path, maxBytes);
    }
    Result<void> moveToTrash(const QString& path) override { return real.moveToTrash(path); }
    Result<void> createFolder(const QString& folder) override { return real.createFolder(folder); }
    Result<std::unique_ptr<FolderSubscription>> watch(const QString& folder,
                                                      std::function<void()> changed) override {
        if (unwatchable.contains(folder)) return PlatformError{QStringLiteral("no watch left"), ENOSPC};
        return real.watch(folder, std::move(changed));
    }

    LinuxFileSystem real;
    QStringList unwatchable;
};

struct StoreFixture {
    StoreFixture() : store(defaults, clock, files, root()) {}
    QString root() const { return tmp.path() + QStringLiteral("/Reminders"); }
    // Connects, as the user's "Connect" does, and waits for the answer.
    void connectFolder() {
        std::optional<bool> granted;
        store.requestAccess([&](bool answer, std::optional<QString>) { granted = answer; });
        clock.advance(0);
        ASSERT_EQ(granted, true);
    }

    QString listFolder(const QString& list) const { return root() + "/" + list; }

    QTemporaryDir tmp;
    FakeUserDefaults defaults;
    FakeClock clock;
    PartlyWatchedFiles files;
    VdirRemindersStore store;
};

// A reminder file with that UID and title.
QByteArray todo(const QString& uid, const QString& title) {
    return QStringLiteral(
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\nUID:%1\r\n"
               "SUMMARY:%2\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
        .arg(uid, title)
        .toUtf8();
}

TEST(VdirRemindersStoreTest, ConnectingMakesTheFolderAndAFirstList) {
    StoreFixture f;
    EXPECT_EQ(f.store.authorization(), Authorization::notDetermined);
    f.connectFolder();
    EXPECT_EQ(f.store.authorization(), Authorization::granted);
    EXPECT_EQ(f.defaults.stringValue(VdirRemindersStore::folderKey), f.root());
    ASSERT_EQ(f.store.lists().size(), 1);
    EXPECT_EQ(f.store.lists()[0].title, "Reminders");
    EXPECT_EQ(f.store.defaultListID(), f.store.lists()[0].id) << "the list it made is where reminders go";
    EXPECT_EQ(QFileInfo(f.root()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // A folder that is no folder is no access.
    FakeUserDefaults other;
    write(f.tmp.path() + "/not-a-folder", "x");
    other.setValue(VdirRemindersStore::folderKey, f.tmp.path() + "/not-a-folder");
    VdirRemindersStore broken(other, f.clock, f.files, f.root());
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
    EXPECT_EQ(f.store.defaultListID(), "home") << "the list it found first";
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
    // A new reminder gets a fresh UID and a file named after it; its id
    // names its list and that file.
    ASSERT_TRUE(added->startsWith(list + "/") && added->endsWith(".ics")) << added->toStdString();
    const QString uidOfNew = added->mid(list.size() + 1).chopped(4);
    EXPECT_FALSE(QUuid::fromString(uidOfNew).isNull()) << uidOfNew.toStdString();
    EXPECT_TRUE(QFile::exists(f.root() + "/" + *added));
    EXPECT_TRUE(read(f.root() + "/" + *added).contains("UID:" + uidOfNew.toUtf8()));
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

    // Found by its list and file, whatever its UID; other tools' properties stay.
    const QString id = list + "/other-name.ics";
    ASSERT_TRUE(f.store.setCompleted(list, id, true));
    EXPECT_TRUE(f.store.reminder(list, id)->completed);
    EXPECT_EQ(f.store.reminder(list, id)->id, id);
    EXPECT_FALSE(f.store.reminder(list, QStringLiteral("1ef8d8c2-3b6f-4a0e-9d4e-0c7c5f1b2a33")))
        << "a UID is no id";
    EXPECT_EQ(titles(), QStringList({"Buy milk"}));
    const QByteArray edited = read(folder + "/other-name.ics");
    for (const char* kept : {"RRULE:FREQ=MONTHLY;BYMONTHDAY=18\r\n", "X-TASKS-ORG-ORDER:2\r\n",
                             "BEGIN:VALARM\r\nACTION:DISPLAY\r\n", "TZOFFSETFROM:+0200\r\n"})
        EXPECT_TRUE(edited.contains(kept)) << kept;

    ASSERT_TRUE(f.store.setTitle(list, *added, QStringLiteral("Buy oat milk")));
    EXPECT_EQ(f.store.reminder(list, *added)->title, "Buy oat milk");
    ASSERT_TRUE(f.store.remove(list, *added));
    EXPECT_FALSE(QFile::exists(f.root() + "/" + *added));
    EXPECT_FALSE(f.store.reminder(list, *added));
    EXPECT_FALSE(f.store.remove(list, *added));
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
    for (const QString& id :
         {QStringLiteral("../outside/secret.ics"), QStringLiteral("/etc/passwd"),
          QStringLiteral("b7c9a2d4e0f64e6a8a1f2c3d4e5f6a7b@todoman"), list + "/../../outside/secret.ics",
          list + "/link.ics", list + "/", QStringLiteral("linked-list/secret.ics"), list + "/.hidden.ics"})
        EXPECT_FALSE(f.store.reminder(list, id)) << id.toStdString();
    EXPECT_FALSE(f.store.create(QStringLiteral("../outside"), QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(f.tmp.path() + "/outside/x.ics"));
}

TEST(VdirRemindersStoreTest, ChangesMadeOutsideAreToldByTheWatchNotByATimer) {
    StoreFixture f;
    f.connectFolder();
    const QString folder = f.listFolder(f.store.lists()[0].id);
    write(folder + "/a.ics", corpusFile("todoman.ics"));
    f.store.observe();
    EXPECT_FALSE(f.store.isPolling());
    EXPECT_EQ(f.clock.pending(), 0) << "nothing wakes up while all is quiet";
    QSignalSpy changed(&f.store, &RemindersStore::changed);
    auto told = [&](int count) {
        return QTest::qWaitFor(
            [&] {
                f.clock.advance(VdirRemindersStore::settleSeconds);
                return changed.count() >= count;
            },
            testsupport::promptDeadlineMs);
    };

    // Edited in place by another program: the folder's entries stay as they were.
    QByteArray bytes = read(folder + "/a.ics");
    bytes.replace("Renew passport", "Renew the passport");
    write(folder + "/a.ics", bytes);
    EXPECT_TRUE(told(1));
    EXPECT_EQ(changed.count(), 1);
    // A list that turns up is watched as well.
    write(f.root() + "/work/displayname", "Work");
    EXPECT_TRUE(told(2));
    write(f.root() + "/work/b.ics", corpusFile("todoman.ics"));
    EXPECT_TRUE(told(3));
    EXPECT_FALSE(f.store.isPolling());
    EXPECT_EQ(f.clock.pending(), 0);
}

TEST(VdirRemindersStoreTest, OnlyAFolderThatCannotBeWatchedIsLookedAtOnATimer) {
    StoreFixture f;
    f.connectFolder();
    const QString folder = f.listFolder(f.store.lists()[0].id);
    write(folder + "/a.ics", corpusFile("todoman.ics"));
    f.files.unwatchable = {folder};
    testsupport::LogCapture log;
    f.store.observe();
    EXPECT_TRUE(f.store.isPolling());
    QSignalSpy changed(&f.store, &RemindersStore::changed);
    f.clock.advance(VdirRemindersStore::pollSeconds);
    EXPECT_EQ(changed.count(), 0);

    QByteArray bytes = read(folder + "/a.ics");
    bytes.replace("Renew passport", "Renew the passport");
    write(folder + "/a.ics", bytes);
    f.clock.advance(VdirRemindersStore::pollSeconds);
    EXPECT_EQ(changed.count(), 1);
    f.clock.advance(VdirRemindersStore::pollSeconds);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(log.lines().filter("can't watch").size(), 1) << log.lines().join("\n").toStdString();

    // Watched again: the timer stops, after telling once more of what it may have missed.
    f.files.unwatchable.clear();
    f.clock.advance(VdirRemindersStore::pollSeconds);
    EXPECT_FALSE(f.store.isPolling());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(f.clock.pending(), 0);
}

TEST(VdirRemindersStoreTest, AReminderIsEditedInItsOwnListOnly) {
    // One collection synced twice: the same UID in two lists, "Other" first by name.
    StoreFixture f;
    f.connectFolder();
    const QString uid = QStringLiteral("dup-uid");
    const QString shown = QStringLiteral("Reminders");
    write(f.listFolder(shown) + "/dup-a.ics", todo(uid, "Dup A"));
    write(f.listFolder("Other") + "/dup-b.ics", todo(uid, "Dup A"));
    const QByteArray other = read(f.listFolder("Other") + "/dup-b.ics");
    const QString id = shown + "/dup-a.ics";
    ASSERT_EQ(f.store.incompleteReminders(shown).size(), 1);
    EXPECT_EQ(f.store.incompleteReminders(shown)[0].id, id);
    EXPECT_EQ(f.store.incompleteReminders("Other")[0].id, "Other/dup-b.ics");

    ASSERT_TRUE(f.store.setCompleted(shown, id, true));
    EXPECT_TRUE(f.store.reminder(shown, id)->completed);
    EXPECT_FALSE(f.store.reminder("Other", "Other/dup-b.ics")->completed);
    EXPECT_FALSE(f.store.reminder("Other", id)) << "an id of one list names nothing in another";
    EXPECT_FALSE(f.store.setCompleted("Other", id, true));
    ASSERT_TRUE(f.store.setTitle(shown, id, QStringLiteral("Dup A, renamed")));
    EXPECT_EQ(f.store.reminder(shown, id)->title, "Dup A, renamed");
    ASSERT_TRUE(f.store.remove(shown, id));
    EXPECT_FALSE(QFile::exists(f.listFolder(shown) + "/dup-a.ics"));
    EXPECT_FALSE(f.store.remove(shown, id));
    EXPECT_FALSE(f.store.setCompleted(shown, id, true));
    EXPECT_EQ(read(f.listFolder("Other") + "/dup-b.ics"), other);
}

TEST(VdirRemindersStoreTest, AnEditReadsOnlyTheFileOfItsReminder) {
    StoreFixture f;
    f.connectFolder();
    const QString list = f.store.lists()[0].id;
    constexpr int perList = 20;
    for (int i = 0; i < perList; ++i) {
        write(f.listFolder(list) + QStringLiteral("/%1.ics").arg(i),
              todo(QStringLiteral("uid-%1").arg(i), "Mine"));
        write(f.listFolder("Other") + QStringLiteral("/%1.ics").arg(i),
              todo(QStringLiteral("o-%1").arg(i), "Not"));
    }
    EXPECT_EQ(f.store.incompleteReminders(list).size(), perList);  // as the tab's fetch reads it

    int before = f.store.filesRead();
    ASSERT_TRUE(f.store.setCompleted(list, list + "/7.ics", true));
    EXPECT_EQ(f.store.filesRead() - before, 1);

    // Renamed by another program since: the file of the row is gone, and no
    // other file is read or written in its place.
    ASSERT_TRUE(QFile::rename(f.listFolder(list) + "/8.ics", f.listFolder(list) + "/renamed.ics"));
    before = f.store.filesRead();
    EXPECT_FALSE(f.store.setTitle(list, list + "/8.ics", QStringLiteral("Moved")));
    EXPECT_EQ(f.store.filesRead() - before, 0);
    EXPECT_FALSE(read(f.listFolder(list) + "/renamed.ics").contains("SUMMARY:Moved"));
    // Another list's id is never looked for here.
    before = f.store.filesRead();
    EXPECT_FALSE(f.store.reminder(list, "Other/3.ics"));
    EXPECT_EQ(f.store.filesRead() - before, 0);
}

TEST(VdirRemindersStoreTest, FilesThatCannotBeReadAreLoggedOnceToldAndNeverWritten) {
    StoreFixture f;
    f.connectFolder();
    const QString list = f.store.lists()[0].id;
    const QString folder = f.listFolder(list);
    QByteArray big = todo("big", "Big");
    big.insert(big.indexOf("END:VTODO"),
               "DESCRIPTION:" + QByteArray(VdirRemindersStore::maxFileBytes, 'x') + "\r\n");
    QByteArray cut = todo("cut", "Cut");
    cut.chop(qsizetype(std::strlen("END:VCALENDAR\r\n")));
    const QByteArray event =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:meeting\r\nSUMMARY:Meeting\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    write(folder + "/big.ics", big);
    write(folder + "/cut.ics", cut);
    write(folder + "/garbage.ics", "not a calendar at all");
    write(folder + "/event.ics", event);  // an event of a shared collection is no reminder, and no fault
    write(folder + "/ok.ics", todo("ok", "Ok"));

    testsupport::LogCapture log;
    for (int read = 0; read < 2; ++read) {
        const QList<RemindersStore::Reminder> open = f.store.incompleteReminders(list);
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open[0].id, list + "/ok.ics");
    }
    EXPECT_EQ(f.store.unreadableReminders(list), 3);
    const QStringList lines = log.lines().filter("left out");
    EXPECT_EQ(lines.size(), 3) << log.lines().join("\n").toStdString();
    for (const char* name : {"big.ics", "cut.ics", "garbage.ics"})
        EXPECT_EQ(lines.filter(name).size(), 1) << name;

    for (const char* name : {"/big.ics", "/cut.ics"}) {
        EXPECT_FALSE(f.store.setCompleted(list, list + name, true)) << name;
        EXPECT_FALSE(f.store.setTitle(list, list + name, "x")) << name;
        EXPECT_FALSE(f.store.remove(list, list + name)) << name;
    }
    EXPECT_EQ(read(folder + "/big.ics"), big);
    EXPECT_EQ(read(folder + "/cut.ics"), cut);
    EXPECT_EQ(log.lines().filter("left out").size(), 3) << "each file is logged once";

    // Mended by hand: read again, and logged again should it break once more.
    write(folder + "/garbage.ics", todo("mended", "Mended"));
    EXPECT_EQ(f.store.incompleteReminders(list).size(), 2);
    EXPECT_EQ(f.store.unreadableReminders(list), 2);
    write(folder + "/garbage.ics", "broken again");
    EXPECT_EQ(f.store.incompleteReminders(list).size(), 1);
    EXPECT_EQ(log.lines().filter("garbage.ics").size(), 2);
}

// The reminders service on the real files, as the tab uses it.
struct ServiceOnFiles : StoreFixture {
    ServiceOnFiles() : service(store, defaults, clock, fetches, modal) {}
    // Connects the folder and starts the service, as the tab does.
    void start() {
        connectFolder();
        service.start();
        clock.advance(0);
    }
    void refresh() {
        service.reload();
        clock.advance(0);
    }
    QStringList titles() const {
        QStringList shown;
        for (const auto& item : service.items()) shown.append(item.title);
        return shown;
    }

    InlineWorkQueue fetches;
    ModalState modal;
    RemindersService service;
};

TEST(VdirRemindersStoreTest, TheListShownStaysAndTickingActsOnIt) {
    ServiceOnFiles f;
    f.start();
    const QString uid = QStringLiteral("dup-uid");
    write(f.listFolder("Reminders") + "/dup-a.ics", todo(uid, "Dup A"));
    // A copy of the list turns up, sorting before it.
    write(f.listFolder("Other") + "/dup-b.ics", todo(uid, "Dup A"));
    const QByteArray copy = read(f.listFolder("Other") + "/dup-b.ics");
    f.refresh();
    ASSERT_TRUE(f.service.currentList());
    EXPECT_EQ(f.service.currentList()->id, "Reminders");
    EXPECT_EQ(f.titles(), QStringList({"Dup A"}));

    f.service.toggleDone("Reminders/dup-a.ics");
    EXPECT_TRUE(read(f.listFolder("Reminders") + "/dup-a.ics").contains("STATUS:COMPLETED"));
    EXPECT_EQ(read(f.listFolder("Other") + "/dup-b.ics"), copy);
    f.clock.advance(RemindersService::lingerSeconds + 0.1);
    f.refresh();
    EXPECT_EQ(f.titles(), QStringList()) << "the ticked reminder does not come back";
    EXPECT_TRUE(f.service.notices().isEmpty());

    // The default list goes: the tab says so, and where new reminders go now.
    ASSERT_TRUE(QDir(f.listFolder("Reminders")).removeRecursively());
    f.refresh();
    EXPECT_EQ(f.service.currentList()->id, "Other");
    EXPECT_EQ(f.service.notices(),
              QStringList({"The list “Reminders” is no longer in the reminders folder. Showing “Other”; new "
                           "reminders go there."}));
    EXPECT_EQ(f.defaults.stringValue(VdirRemindersStore::defaultListKey), "Reminders");
}

// A sync tool's conflict copy: two files of one list with one UID. Each is
// a row of its own, and a tick, a rename or a deletion reaches the file of
// its row and no other.
TEST(VdirRemindersStoreTest, AConflictCopyIsARowOfItsOwn) {
    ServiceOnFiles f;
    f.start();
    const QString uid = QStringLiteral("same-uid");
    const QString list = QStringLiteral("Reminders");
    write(f.listFolder(list) + "/same-uid.ics", todo(uid, "Call the bank"));
    write(f.listFolder(list) + "/same-uid (conflict).ics", todo(uid, "Call the bank about the card"));
    f.refresh();
    ASSERT_EQ(f.service.items().size(), 2);
    QHash<QString, QString> ids;  // title → id
    for (const auto& item : f.service.items()) ids.insert(item.title, item.id);
    const QString first = ids.value("Call the bank");
    const QString copy = ids.value("Call the bank about the card");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(copy.isEmpty());
    ASSERT_NE(first, copy);

    const QByteArray firstFile = read(f.listFolder(list) + "/same-uid.ics");
    f.service.toggleDone(copy);
    EXPECT_TRUE(read(f.listFolder(list) + "/same-uid (conflict).ics").contains("STATUS:COMPLETED"));
    EXPECT_EQ(read(f.listFolder(list) + "/same-uid.ics"), firstFile);
    f.service.toggleDone(copy);  // reopened
    f.service.rename(copy, QStringLiteral("Call the bank (copy)"));
    EXPECT_TRUE(
        read(f.listFolder(list) + "/same-uid (conflict).ics").contains("SUMMARY:Call the bank (copy)"));
    EXPECT_EQ(read(f.listFolder(list) + "/same-uid.ics"), firstFile);

    f.service.remove(copy);
    EXPECT_FALSE(QFile::exists(f.listFolder(list) + "/same-uid (conflict).ics"));
    EXPECT_EQ(read(f.listFolder(list) + "/same-uid.ics"), firstFile);
    f.refresh();
    ASSERT_EQ(f.service.items().size(), 1);
    EXPECT_EQ(f.service.items()[0].id, first);
    EXPECT_FALSE(f.service.lastError());
}

TEST(VdirRemindersStoreTest, AFolderConnectedBeforeKeepsTheListItShowed) {
    StoreFixture f;
    write(f.listFolder("home") + "/displayname", "Home");
    f.defaults.setValue(VdirRemindersStore::folderKey, f.root());
    VdirRemindersStore store(f.defaults, f.clock, f.files, f.root());
    EXPECT_FALSE(store.defaultListID());
    store.observe();
    EXPECT_EQ(store.defaultListID(), "home");
    write(f.listFolder("errands") + "/displayname", "Errands");
    EXPECT_EQ(store.defaultListID(), "home");
}

TEST(VdirRemindersStoreTest, TheStoredKeysAreTheTablesOwn) {
    EXPECT_EQ(VdirRemindersStore::folderKey, stored::remindersFolder.key);
    EXPECT_EQ(VdirRemindersStore::defaultListKey, stored::remindersDefaultList.key);
    EXPECT_EQ(RemindersService::listKey, stored::remindersListID.key);
}

}  // namespace
}  // namespace stashwell
