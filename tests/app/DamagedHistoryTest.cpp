// The shell with a damaged history file on disk: damaged before the start,
// or found damaged while in use.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <iostream>
#include <random>
#include <set>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/HistorySalvage.h"
#include "ShellFixture.h"
#include "app/DamagedHistory.h"
#include "app/HistoryOpenFailure.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDialogs.h"
#include "support/CoreTestSupport.h"
#include "support/DamagedHistories.h"
#include "support/qt/SmallTmpfs.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

// The tests take their thresholds from this count: a quarter of it (500) must survive a file cut
// in half, more than half (1,000) a small overwrite, and twice as much (4,000) is the search limit
// that lets a walk reach every item.
constexpr int storedItems = 2000;

QString historyFile(const ShellFixture& f) { return f.dataFolder() + "/history.sqlite"; }

// A file that can't be opened reads as empty, just as an empty one does. The check of the "-wal"
// file below relies on this, since the log may be gone.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content and makes missing parent folders. A failed ASSERT here returns from
// this helper only: the failure is recorded, but the calling test runs on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A history as the application leaves it, closed, with its log copied in.
void makeHistory(const QString& path) {
    // SQLite creates a missing database file but not a missing folder, and this may run before the
    // shell has made its data folder.
    QDir().mkpath(QFileInfo(path).path());
    auto database = std::make_shared<marrowdeck::HistoryDatabase>(std::filesystem::path(path.toStdString()));
    marrowdeck::HistoryRepository repository(database);
    std::vector<marrowdeck::ClipboardItem> items;
    // With more than 400 characters each, the 2,000 texts take over 800 KB and so spread over many
    // pages. The x right after the number also marks its end, which overwriteMiddle uses to find
    // one item.
    for (int i = 0; i < storedItems; ++i)
        items.push_back(marrowdeck::ClipboardItem::textItem(
            "stored text " + std::to_string(i) + std::string(400, 'x'), std::nullopt, std::nullopt,
            // The day before the shell's clock starts, so that its copies
            // come first and no retention takes these.
            std::chrono::sys_days{std::chrono::year{2026} / 3 / 1}));
    repository.recordItems(items);
    // Moves what is still in the write-ahead log into the main file and empties the log. Without
    // it the callers, which cut, overwrite and compare the main file alone, could miss items.
    // SQLite refuses a checkpoint inside a write transaction, hence the call without one.
    database->writer().writeWithoutTransaction(
        [](const marrowdeck::Connection& c) { c.execute("PRAGMA wal_checkpoint(TRUNCATE)"); });
}

// 8 KB of random bytes over whole pages, from the one holding the middle
// item: where a walk over the items must meet the damage.
void overwriteMiddle(const QString& path) {
    QByteArray bytes = bytesOf(path);
    // The SQLite header holds the page size at offset 16 as two bytes, high byte first: 0x10 0x00
    // gives 16 << 8 | 0 = 4096. The casts to quint8 keep a byte of 0x80 or more from turning
    // negative where char is signed.
    const qsizetype pageSize = qsizetype(quint8(bytes[16])) << 8 | quint8(bytes[17]);
    // Looks for "stored text 1000x". The text lies in the file uncompressed, so a plain byte
    // search finds it; the assertion stops the helper if the history was not written as expected.
    const qsizetype middle =
        bytes.indexOf(QByteArray("stored text ") + QByteArray::number(storedItems / 2) + "x");
    ASSERT_GE(middle, 0);
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 random(11);
    // The division rounds down to the start of a page: with pages of 4,096 bytes, a match at
    // 10,000 starts the damage at 8,192 and spoils two pages. The loop also ends at the end of the
    // file, so the length stays as it was.
    for (qsizetype i = middle / pageSize * pageSize, end = i + 8 * 1024; i < end && i < bytes.size(); ++i)
        bytes[i] = char(random());
    writeBytes(path, bytes);
}

// A closed history as the application leaves it, with its image folder:
// 3,000 items over hundreds of pages (every tenth overflowing its page),
// every 150th an image whose file and thumbnail are in the folder.
struct HistoryWithImages {
    // Must stay the first member, because the initialisers of the two paths below use it.
    testsupport::TempDir dir;
    std::filesystem::path file = dir.path() / "history.sqlite";
    QString images = QString::fromStdString((dir.path() / "Images").string());
    // Bare file names, two for each image. The images are items 149, 299 and so on to 2999, which
    // makes 20 images and 40 names.
    QStringList imageFiles;
    // Kept in a std::set because the sorted-range algorithms used in the test need both sides in
    // the same order.
    std::set<std::string> ids;

    HistoryWithImages() {
        QDir().mkpath(images);
        // The database and the repository are locals of the constructor, so they are gone when it
        // ends and copyTo copies a history no longer in use here.
        auto database = std::make_shared<marrowdeck::HistoryDatabase>(file);
        marrowdeck::HistoryRepository repository(database);
        std::vector<marrowdeck::ClipboardItem> items;
        const auto day = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1};
        for (int i = 0; i < 3000; ++i) {
            const std::string text = "stored text " + std::to_string(i);
            // Items 5, 15, 25 and so on get the long text. An image's number ends in 9, so no
            // image is among them. Each item is one millisecond later than the one before, which
            // gives all of them distinct times in a known order.
            auto item = marrowdeck::ClipboardItem::textItem(text + std::string(i % 10 == 5 ? 6000 : 400, 'x'),
                                                            std::nullopt, std::nullopt,
                                                            day + std::chrono::milliseconds(i));
            // Turns the text item into an image by replacing its type, text, files and hash. All
            // pictures are written from the same sample, so the hash is built from the item's
            // number, as in "i:stored text 149", to keep the images distinct.
            if (i % 150 == 149) {
                const QString name = QString("picture-%1").arg(i);
                item.contentType = marrowdeck::ContentType::image;
                item.text.reset();
                item.imageFile = (name + ".png").toStdString();
                item.thumbFile = (name + "_thumb.png").toStdString();
                item.contentHash = "i:" + text;
                for (const QString& file : {name + ".png", name + "_thumb.png"}) {
                    writeBytes(images + '/' + file, ShellFixture::png());
                    imageFiles << file;
                }
            }
            items.push_back(item);
        }
        // The ids are taken from what the repository returns, not from the items passed in, so the
        // set names what was really recorded.
        for (const auto& recorded : repository.recordItems(items)) ids.insert(recorded.item.id);
        database->writer().writeWithoutTransaction(
            [](const marrowdeck::Connection& c) { c.execute("PRAGMA wal_checkpoint(TRUNCATE)"); });
    }

    // Into the fixture's data folder, with a file of the image folder that
    // no history names.
    void copyTo(const ShellFixture& f) const {
        // Call it before the launch, on a fixture without a history: QFile::copy does not replace
        // an existing file. Only the main file is copied, which is enough because the constructor
        // has emptied the log into it.
        QDir().mkpath(f.imagesFolder());
        QFile::copy(QString::fromStdString(file.string()), historyFile(f));
        for (const QString& name : imageFiles)
            QFile::copy(images + '/' + name, f.imagesFolder() + '/' + name);
        writeBytes(f.imagesFolder() + "/left-over.png", ShellFixture::png());
    }
};

QStringList alertMessages(const ShellFixture& f) {
    QStringList messages;
    for (const AlertRequest& alert : f.fake.dialogs->alerts) messages << alert.message;
    return messages;
}

// The fake dialogs keep notices apart from alerts, so a test that checks one list says nothing
// about the other.
QStringList noticeMessages(const ShellFixture& f) {
    QStringList messages;
    for (const AlertRequest& notice : f.fake.dialogs->notices) messages << notice.message;
    return messages;
}

}  // namespace

// Each case damages the file before the launch and sets the answer to the repair question in
// advance. The launch succeeds exactly when the repair is accepted; refusing it must quit and
// leave the file as it was.
TEST(DamagedHistoryTest, AtStartTheUserIsOfferedARepairThatKeepsTheDamagedFileAndCarriesWhatCanBeRead) {
    struct Case {
        const char* what;
        // A plain function pointer, so the damage lambdas must not capture anything.
        void (*damage)(const QString&);
        bool repair;
        // A lower bound for the items in the new history; 0 also means that the check of the loss
        // message is skipped.
        qint64 leastCarried;
    };
    // Keeps the first half, with the header in it, so the file still looks like a database but
    // lacks the pages its header and tree refer to.
    const auto cutInHalf = [](const QString& path) {
        makeHistory(path);
        writeBytes(path, bytesOf(path).left(bytesOf(path).size() / 2));
    };
    // Without a SQLite header nothing can be read from this file, so the repair can only start an
    // empty history.
    const auto noise = [](const QString& path) { writeBytes(path, "not a database, nor anything else"); };
    const Case cases[] = {
        {"cut in half, left alone", cutInHalf, false, 0},
        {"cut in half, repaired", cutInHalf, true, storedItems / 4},
        {"noise, repaired", noise, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellFixture f;
        c.damage(historyFile(f));
        // Taken before the launch, as the repair puts a new file at this path. Both outcomes are
        // compared with these bytes.
        const QByteArray damaged = bytesOf(historyFile(f));
        f.fake.dialogs->confirmAnswer = c.repair;

        EXPECT_EQ(f.launch(), c.repair);

        ASSERT_EQ(f.fake.dialogs->confirmAlerts.size(), 1u);
        EXPECT_EQ(f.fake.dialogs->confirmAlerts[0],
                  (ConfirmAlert{DamagedHistory::message, DamagedHistory::startDetail,
                                DamagedHistory::repairTitle}));
        EXPECT_FALSE(alertMessages(f).contains(AppDelegate::databaseAlert));
        EXPECT_EQ(f.log.lines().filter("[app] error: the history file is damaged: ").size(), 1);
        // After a refusal the application asks to quit once and starts no monitor, and there is no
        // ".damaged" file, since that name appears only with a repair.
        if (!c.repair) {
            EXPECT_EQ(f.fake.application->terminateCount, 1);
            EXPECT_EQ(f.delegate->monitor(), nullptr);
            EXPECT_EQ(bytesOf(historyFile(f)), damaged);
            EXPECT_FALSE(QFile::exists(historyFile(f) + ".damaged"));
            continue;
        }
        EXPECT_EQ(bytesOf(historyFile(f) + ".damaged"), damaged);
        ASSERT_EQ(alertMessages(f), QStringList{DamagedHistory::repairedMessage});
        EXPECT_TRUE(f.fake.dialogs->alerts[0].informativeText.contains(historyFile(f) + ".damaged"));
        EXPECT_GE(f.repository().itemCount(), c.leastCarried);
        if (c.leastCarried > 0) {
            // How many were lost, where the damaged file still counts them.
            const QString note = f.fake.dialogs->alerts[0].informativeText;
            EXPECT_TRUE(
                note.contains(QRegularExpression(" \\d+ items of the \\d+ it held could not be read\\.")) ||
                note.contains("Some of its items may not have been read."))
                << "half the items lost without a word: " << note.toStdString();
        }
        // Shows that the new history is in use and takes writes: the copy made after the repair
        // must come out as the newest item.
        f.pasteboard.copyTextFromElsewhere("copied after the repair");
        f.settle();
        EXPECT_EQ(f.items().front().text, "copied after the repair");
    }
}

// Each damage on a copy of one history with images, taken through the
// repair and the launch after it as the application runs them: every image
// file stays on disk (the damaged history kept aside may name it), and every
// item that a read-only lookup finds in the damaged file, and every item
// whose pages the damage did not touch, is in the new history.
TEST(DamagedHistoryTest, TheRepairAndTheLaunchAfterItKeepEveryImageAndEveryItemTheDamageLeft) {
    // Built once, as it is the costly part. Each damage then works on its own copy in a fresh
    // fixture, so no damage adds to another.
    const HistoryWithImages history;
    for (const testsupport::HistoryDamage& damage : testsupport::historyDamages()) {
        SCOPED_TRACE(damage.name);
        ShellFixture f;
        history.copyTo(f);
        const std::filesystem::path file(historyFile(f).toStdString());
        damage.apply(file);
        // Both sets must be taken before the launch, because the repair replaces the damaged file
        // at this path. They are the lower bounds for what the new history has to hold.
        const std::set<std::string> found = testsupport::itemIdsFoundByLookup(file, 3100);
        const std::set<std::string> intact = testsupport::itemIdsOnIntactPages(file, history.file);
        // Looks at the disk anew on each call, so the same count can be taken after the repair and
        // again after the next launch.
        const auto imagesOnDisk = [&] {
            int present = 0;
            for (const QString& name : history.imageFiles)
                present += QFile::exists(f.imagesFolder() + '/' + name);
            return present;
        };
        f.fake.dialogs->confirmAnswer = true;
        // Damage met in use: the user said yes, and the application restarted
        // to repair the file before opening it.
        if (!damage.refusedAtOpen)
            f.delegate = std::make_unique<AppDelegate>(
                f.fake.platform, f.prefs,
                AppDelegate::Options{f.dataFolder(), true, true, {}, /*repairHistory=*/true});

        ASSERT_TRUE(f.launch());
        // A file refused at open leads to the question during this launch. In the other cases the
        // delegate was built with repairHistory set, which stands for a yes already given, so no
        // question may appear.
        EXPECT_EQ(f.fake.dialogs->confirmAlerts.size(), damage.refusedAtOpen ? 1u : 0u);
        ASSERT_EQ(alertMessages(f), QStringList{DamagedHistory::repairedMessage});
        EXPECT_TRUE(f.fake.dialogs->alerts[0].informativeText.contains(
            DamagedHistory::keptDetail.arg(historyFile(f) + ".damaged")));
        // A repair that could not carry every item says so, with how many
        // where the damaged file still counts them.
        const qsizetype carriedCount = qsizetype(testsupport::itemIdsIn(*f.repository().database()).size());
        const QString note = f.fake.dialogs->alerts[0].informativeText;
        // The exact sentence for this loss: with 2,990 of 3,000 items carried it reads "10 items
        // of the 3000 it held could not be read."
        const QString counted = QString("%1 items of the %2 it held could not be read.")
                                    .arg(history.ids.size() - carriedCount)
                                    .arg(history.ids.size());
        // A full repair must not speak of a loss. Otherwise the count is demanded only where the
        // file could still be opened; a file refused at open may have lost its count too, so the
        // vaguer sentence is accepted there.
        if (carriedCount == qsizetype(history.ids.size())) {
            EXPECT_FALSE(note.contains("could not be read")) << note.toStdString();
        } else if (damage.refusedAtOpen) {
            EXPECT_TRUE(note.contains(counted) || note.contains("Some of its items may not have been read."))
                << note.toStdString();
        } else {  // only item pages were damaged: the file's index of items is whole
            EXPECT_TRUE(note.contains(counted)) << note.toStdString();
        }
        EXPECT_EQ(imagesOnDisk(), history.imageFiles.size()) << "after the repair";

        // The old delegate goes first, so that two shells do not have the same history open. The
        // new one is built without repairHistory and so makes an ordinary start.
        f.delegate.reset();
        f.delegate = std::make_unique<AppDelegate>(f.fake.platform, f.prefs,
                                                   AppDelegate::Options{f.dataFolder(), true});
        ASSERT_TRUE(f.launch());

        EXPECT_EQ(imagesOnDisk(), history.imageFiles.size()) << "after the launch that followed";
        // A file that no history names is swept only where the one kept
        // aside can be read whole, and so is known not to name it.
        const bool keptWhole = marrowdeck::imageFilesOfKeptHistories(file).has_value();
        EXPECT_EQ(QFile::exists(f.imagesFolder() + "/left-over.png"), !keptWhole);
        EXPECT_EQ(f.log.lines().filter("orphan sweep skipped: a damaged history kept aside").isEmpty(),
                  keptWhole);
        const std::set<std::string> carried = testsupport::itemIdsIn(*f.repository().database());
        // Checks each lower bound by itself: set_difference collects the ids that are in the bound
        // but not in the new history. One set need not contain the other, so both are needed.
        for (const auto* least : {&found, &intact}) {
            std::vector<std::string> missing;
            std::set_difference(least->begin(), least->end(), carried.begin(), carried.end(),
                                std::back_inserter(missing));
            EXPECT_TRUE(missing.empty()) << missing.size() << " items left out";
        }
        // The other direction: the repair must not make up items, so each carried id has to be one
        // of the original ones.
        EXPECT_TRUE(std::includes(history.ids.begin(), history.ids.end(), carried.begin(), carried.end()));
        // Figures for the reader of the test output; nothing is checked here.
        std::cout << "[ figures  ] " << damage.name << ": a lookup finds " << found.size() << " items, "
                  << intact.size() << " lie on intact pages; " << carried.size() << " carried of "
                  << history.ids.size() << "; " << imagesOnDisk() << " of " << history.imageFiles.size()
                  << " image files on disk after the repair and the next launch\n";
    }
}

TEST(DamagedHistoryTest, DamageFoundInUseIsToldOnceAndNothingMoreIsWrittenIntoTheFile) {
    for (const bool repair : {false, true}) {
        SCOPED_TRACE(repair ? "the user wants the repair" : "the user puts it off");
        ShellFixture f;
        makeHistory(historyFile(f));
        // The overwrite begins at the page of the middle item, so the header stays whole and the
        // launch below succeeds. The damage shows only when a query reaches those pages.
        overwriteMiddle(historyFile(f));
        f.fake.dialogs->confirmAnswer = repair;
        ASSERT_TRUE(f.launch());

        // Whatever first walks over the damaged pages finds it.
        EXPECT_THROW(f.repository().searchText("", marrowdeck::SearchScope::all(), storedItems * 2),
                     marrowdeck::DatabaseError);
        // Each copy after the discovery is another chance to write to the file or to ask again.
        // The counts below must still be one after all fifteen.
        for (int i = 0; i < 15; ++i) {
            f.pasteboard.copyTextFromElsewhere(QString("copy %1").arg(i));
            f.settle();
        }

        ASSERT_EQ(f.fake.dialogs->confirmAlerts.size(), 1u);
        EXPECT_EQ(f.fake.dialogs->confirmAlerts[0].informativeText, DamagedHistory::inUseDetail);
        EXPECT_EQ(f.log.lines().filter("the history file is damaged; nothing more is written to it").size(),
                  1);
        EXPECT_TRUE(f.fake.notifications->shown.isEmpty()) << "the damage has said so in its own words";
        // The restart is requested only after a yes, together with a single quit; after a no the
        // application keeps running.
        EXPECT_EQ(f.delegate->restartForRepair(), repair);
        EXPECT_EQ(f.fake.application->terminateCount, repair ? 1 : 0);

        // Closing the last connection to a database in WAL mode normally moves the log into the
        // main file. Comparing the bytes before and after the delegate goes shows that closing
        // changed nothing either.
        const QByteArray whenFound = bytesOf(historyFile(f));
        f.delegate.reset();
        EXPECT_EQ(bytesOf(historyFile(f)), whenFound);
        // Read before rows() can open the database, because opening and closing it may empty or
        // remove the log.
        const QByteArray log = bytesOf(historyFile(f) + "-wal");
        // Called only when the log is not empty, because the || below stops early. A log may hold
        // other writes, so the search decides: the stored texts do not contain "copy", and a hit
        // could only come from the fifteen copies.
        const auto rows = [&] {
            auto database = std::make_shared<marrowdeck::HistoryDatabase>(
                std::filesystem::path(historyFile(f).toStdString()));
            return marrowdeck::HistoryRepository(database).searchText("copy", marrowdeck::SearchScope::all(),
                                                                      100);
        };
        EXPECT_TRUE(log.isEmpty() || rows().empty()) << "no copy went into the damaged file";
    }
}

// A repair that fails for want of room says so as a failed open does.
TEST(DamagedHistoryTest, ARepairOnAFullDiskSaysTheDiskIsFull) {
    // Room for the history and its full-text index; the rest is filled below.
    testsupport::SmallTmpfs disk(8 * 1024 * 1024);
    ASSERT_SMALL_TMPFS(disk);
    const QString file = disk.filePath("history.sqlite");
    {
        // The inner block ends the use of the database before the file's bytes are read and
        // replaced below.
        auto database =
            std::make_shared<marrowdeck::HistoryDatabase>(std::filesystem::path(file.toStdString()));
        marrowdeck::HistoryRepository repository(database);
        std::vector<marrowdeck::ClipboardItem> items;
        for (int i = 0; i < 300; ++i)
            items.push_back(marrowdeck::ClipboardItem::textItem(
                "stored text " + std::to_string(i) + std::string(1000, 'x'), std::nullopt, std::nullopt,
                std::chrono::system_clock::now()));
        repository.recordItems(items);
        database->writer().writeWithoutTransaction(
            [](const marrowdeck::Connection& c) { c.execute("PRAGMA wal_checkpoint(TRUNCATE)"); });
    }
    QByteArray bytes = bytesOf(file);
    // A SQLite file starts with a fixed 16-byte signature. Overwriting it with as many other bytes
    // makes the file unrecognisable as a database while its length and all its items stay.
    bytes.replace(0, 16, QByteArray(16, '?'));
    writeBytes(file, bytes);
    // The disk is filled last, since rewriting the history needs room itself. After this the
    // repair has no space for a new file.
    ASSERT_TRUE(disk.fill());
    ModalState modal;
    FakeDialogs dialogs(modal);
    FakeClock clock;
    DamagedHistory damage(dialogs, clock, file);

    EXPECT_FALSE(damage.repair());

    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0],
              (AlertRequest{DamagedHistory::repairFailedMessage, HistoryOpenFailure::fullDiskDetail}));
    // The failed repair must leave the history at its own path with the same bytes, so that it can
    // be tried again once there is room.
    EXPECT_EQ(bytesOf(file), bytes);
}

TEST(DamagedHistoryTest, TheRestartedApplicationRepairsBeforeItOpens) {
    ShellFixture f;
    makeHistory(historyFile(f));
    overwriteMiddle(historyFile(f));
    const QByteArray damaged = bytesOf(historyFile(f));
    // Replaces the fixture's own delegate before the launch; repairHistory is the option that
    // carries the user's yes over the restart.
    f.delegate = std::make_unique<AppDelegate>(
        f.fake.platform, f.prefs,
        AppDelegate::Options{f.dataFolder(), true, true, {}, /*repairHistory=*/true});

    ASSERT_TRUE(f.launch());

    EXPECT_TRUE(f.fake.dialogs->confirmAlerts.empty()) << "the user said yes before the restart";
    EXPECT_EQ(bytesOf(historyFile(f) + ".damaged"), damaged);
    EXPECT_EQ(alertMessages(f), QStringList{DamagedHistory::repairedMessage});
    // The overwrite spoils only 8 KB of a file of more than 800 KB, so well over 1,000 of the
    // 2,000 items must be carried.
    EXPECT_GT(f.repository().itemCount(), storedItems / 2);
}

TEST(DamagedHistoryTest, SettingsThatCouldNotBeReadAreToldWithWhereTheOldFileIs) {
    ShellFixture f;
    // Puts the settings store in the state it has after moving an unreadable file away. It is set
    // before the launch, which is when the user is told.
    f.defaults.setAside = QString("/home/someone/.config/Stashwell/preferences.json.unreadable");
    ASSERT_TRUE(f.launch());
    ASSERT_EQ(noticeMessages(f), QStringList{AppDelegate::settingsAlert});
    EXPECT_TRUE(f.fake.dialogs->notices[0].informativeText.contains(*f.defaults.setAside));
    EXPECT_EQ(
        f.log.lines().filter("[settings] error: the settings file could not be read; kept it as").size(), 1);
}

TEST(DamagedHistoryTest, SettingsOfTheWrongTypeAreSetBackAndToldOnce) {
    ShellFixture f;
    // Both settings are numbers, but one gets a string and the other a list, so neither value can
    // be used.
    f.defaults.setValue("maxItems", QString("lots"));
    f.defaults.setValue("retentionDays", QVariantList{qint64(7)});
    // Made after the wrong values are in the store, and handed to a new delegate in place of the
    // fixture's own preferences.
    Preferences prefs(f.defaults);
    f.delegate =
        std::make_unique<AppDelegate>(f.fake.platform, prefs, AppDelegate::Options{f.dataFolder(), true});
    ASSERT_TRUE(f.launch());
    ASSERT_EQ(noticeMessages(f), QStringList{AppDelegate::settingsAlert});
    // One notice names both settings. Their order is not the order in which this test stored them,
    // and the log line below has the same one.
    EXPECT_EQ(f.fake.dialogs->notices[0].informativeText,
              AppDelegate::settingsSetBackDetail.arg("retentionDays, maxItems"));
    EXPECT_EQ(prefs.get(pref::maxItems), 5000);
    EXPECT_EQ(f.log.lines()
                  .filter("[settings] error: settings of the wrong type were set back to their defaults: "
                          "retentionDays, maxItems")
                  .size(),
              1);
    f.delegate.reset();
    // A second Preferences over the same store finds nothing left to set back, which shows that
    // the correction reached the store and not just the first object.
    EXPECT_TRUE(Preferences(f.defaults).setBack().isEmpty()) << "the next start says nothing";
}
