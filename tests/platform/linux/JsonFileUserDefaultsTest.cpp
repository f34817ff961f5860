#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <thread>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "foundation/Preferences.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "support/qt/SmallTmpfs.h"

using stashwell::JsonFileUserDefaults;

namespace {

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(text), text.size());
    ASSERT_TRUE(f.flush());
}

QByteArray readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "(unreadable)";
    return f.readAll();
}

}  // namespace

TEST(JsonFileUserDefaultsTest, ValuesKeepTheirTypesAcrossARestart) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/config/Stashwell/preferences.json";
    {
        JsonFileUserDefaults d(path);
        d.setValue("flag", true);
        d.setValue("count", qint64(5000));
        d.setValue("ratio", 0.25);
        d.setValue("name", QString("7"));
        d.setValue("list", QStringList{"a", "b"});
        d.setValue("map", QVariantMap{{"k", qint64(1)}});
    }
    JsonFileUserDefaults d(path);
    EXPECT_EQ(d.value("flag").typeId(), QMetaType::Bool);
    EXPECT_EQ(d.value("count").typeId(), QMetaType::LongLong);
    EXPECT_EQ(d.integerValue("count"), 5000);
    EXPECT_DOUBLE_EQ(d.doubleValue("ratio"), 0.25);
    EXPECT_EQ(d.stringValue("name"), QString("7"));  // a text stays a text
    EXPECT_EQ(d.stringListValue("list"), QStringList({"a", "b"}));
    EXPECT_EQ(d.value("map").toMap().value("k").toLongLong(), 1);
}

TEST(JsonFileUserDefaultsTest, RegisteredDefaultsNeverReachTheFile) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/preferences.json";
    JsonFileUserDefaults d(path);
    d.registerDefaults({{"captureEnabled", true}});
    EXPECT_FALSE(QFileInfo::exists(path));
    d.setValue("other", qint64(1));
    d.waitForSaves();
    const auto stored = JsonFileUserDefaults::readFile(path);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains("captureEnabled"));
    EXPECT_TRUE(stored->contains("other"));
}

TEST(JsonFileUserDefaultsTest, FileAndFolderArePrivate) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/cfg/preferences.json";
    JsonFileUserDefaults d(path);
    d.setValue("k", QString("v"));
    d.waitForSaves();
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFileInfo(path).permissions() & others, 0);
    EXPECT_TRUE(QFileInfo(path).permissions() & QFile::ReadOwner);
    EXPECT_EQ(QFileInfo(tmp.path() + "/cfg").permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
              0);
}

TEST(JsonFileUserDefaultsTest, EveryDamagedFileIsSetAsideAndNoneIsOverwritten) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/preferences.json";
    const QByteArray damaged[] = {"{not json", "[1,2]", "\"text\""};
    const QString asides[] = {path + ".unreadable", path + ".unreadable-2", path + ".unreadable-3"};
    for (int i = 0; i < 3; ++i) {
        writeText(path, damaged[i]);
        JsonFileUserDefaults d(path);
        EXPECT_TRUE(d.storedValues().isEmpty());
        EXPECT_EQ(d.setAsidePath(), asides[i]);
        EXPECT_EQ(d.loadError(), std::nullopt);
        d.setValue("k", true);
        d.waitForSaves();
        EXPECT_TRUE(JsonFileUserDefaults::readFile(path));
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readText(asides[i]), damaged[i]) << i;
}

// Runs work on a thread that file permissions bind even when the tests run
// as root: capabilities belong to a thread, so dropping the override there
// leaves the rest of the process as it was.
void withPermissionsEnforced(const std::function<void()>& work) {
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        ASSERT_EQ(syscall(SYS_capget, &header, caps), 0);
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            caps[cap / 32].effective &= ~(1u << (cap % 32));
        ASSERT_EQ(syscall(SYS_capset, &header, caps), 0);
        work();
    }).join();
}

TEST(JsonFileUserDefaultsTest, AFileThatCannotBeReadIsReportedAndNeverWrittenOver) {
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"no permission",
         [](const QString& path) {
             writeText(path, R"({"k": "kept"})");
             QFile::setPermissions(path, QFileDevice::Permissions());
         },
         "Permission denied"},
        {"a folder", [](const QString& path) { QDir().mkdir(path); }, "directory"},
        {"a read error", [](const QString& path) { QFile::link("/proc/self/mem", path); },
         "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/preferences.json";
        c.make(path);
        const auto before = QFileInfo(path);
        withPermissionsEnforced([&] {
            JsonFileUserDefaults d(path);
            const auto error = d.loadError();
            ASSERT_TRUE(error);
            EXPECT_TRUE(error->startsWith("Stashwell couldn't read its settings file " + path + ": "))
                << error->toStdString();
            EXPECT_TRUE(error->contains(c.reason, Qt::CaseInsensitive)) << error->toStdString();
            EXPECT_TRUE(error->endsWith(". Settings you change now won't be saved.")) << error->toStdString();
            EXPECT_EQ(d.setAsidePath(), std::nullopt);
            // Changes hold for this run only.
            d.setValue("k", QString("changed"));
            d.waitForSaves();
            EXPECT_EQ(d.stringValue("k"), QString("changed"));
            EXPECT_EQ(d.saveError(), std::nullopt);
        });
        const QFileInfo after(path);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.lastModified(), before.lastModified());
        if (after.isFile() && !after.isSymLink()) {
            EXPECT_EQ(readText(path), R"({"k": "kept"})");
        }
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{"preferences.json"});
    }
}

TEST(JsonFileUserDefaultsTest, TheFileIsReadOnlyWhenAValueIsFirstUsed) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/preferences.json";
    writeText(path, "{not json");
    {
        // As a second start does before handing over to the running one.
        JsonFileUserDefaults d(path);
        d.registerDefaults({{"captureEnabled", true}});
    }
    EXPECT_EQ(readText(path), "{not json");
    EXPECT_FALSE(QFileInfo::exists(path + ".unreadable"));

    writeText(path, R"({"k": 1})");
    JsonFileUserDefaults d(path);
    writeText(path, R"({"k": 2})");  // changed after construction, before use
    EXPECT_EQ(d.integerValue("k"), 2);
}

// A store whose first value is saved, collecting the save failures it
// reports.
struct ReportingDefaults {
    explicit ReportingDefaults(const QString& path) : d(path) {
        d.setSaveFailureHandler([this](const QString& message) { reported << message; });
        d.setValue("k", QString("first"));
        d.waitForSaves();
    }
    JsonFileUserDefaults d;
    QStringList reported;
};

TEST(JsonFileUserDefaultsTest, AFailedSaveIsReportedAndLeavesTheEarlierFile) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/preferences.json";
    ReportingDefaults saving(path);
    JsonFileUserDefaults& d = saving.d;
    QStringList& reported = saving.reported;
    ASSERT_EQ(d.saveError(), std::nullopt);
    const QByteArray saved = readText(path);

    // A file size limit makes the write fail part way, as a full disk does.
    const QString big(100000, u'x');
    {
        struct rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        d.setValue("k", big);
        d.waitForSaves();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);
    }
    // And a folder where the file should go makes it fail at the start.
    ASSERT_TRUE(QFile::rename(path, path + ".moved"));
    ASSERT_TRUE(QDir().mkdir(path));
    d.setValue("k", QString("second"));
    d.waitForSaves();

    ASSERT_EQ(reported.size(), 2);
    for (const QString& message : reported)
        EXPECT_TRUE(message.startsWith("Stashwell couldn't save its settings to " + path + ": "))
            << message.toStdString();
    EXPECT_TRUE(reported[0].endsWith(": File too large.")) << reported[0].toStdString();
    EXPECT_EQ(d.saveError(), reported.last());
    EXPECT_EQ(readText(path + ".moved"), saved);  // the earlier file, whole
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"preferences.json", "preferences.json.moved"}));  // no partial file left
    EXPECT_EQ(d.stringValue("k"), QString("second"));

    // The next save that succeeds clears the error.
    ASSERT_TRUE(QDir().rmdir(path));
    d.setValue("k", QString("third"));
    d.waitForSaves();
    EXPECT_EQ(d.saveError(), std::nullopt);
    EXPECT_EQ(JsonFileUserDefaults::readFile(path)->value("k"), QString("third"));
    EXPECT_EQ(reported.size(), 2);
}

// On a full disk a change is not saved, the store says why, and the file
// on disk stays as it was, whole.
TEST(JsonFileUserDefaultsTest, AFullDiskIsReportedAndLeavesTheFileWhole) {
    testsupport::SmallTmpfs disk;
    ASSERT_SMALL_TMPFS(disk);
    const QString path = disk.filePath("Stashwell/preferences.json");
    ReportingDefaults saving(path);
    JsonFileUserDefaults& d = saving.d;
    QStringList& reported = saving.reported;
    ASSERT_EQ(d.saveError(), std::nullopt);
    const QByteArray saved = readText(path);
    ASSERT_TRUE(disk.fill());

    d.setValue("k", QString("second"));
    d.waitForSaves();
    ASSERT_EQ(reported.size(), 1) << "a change lost without a word";
    EXPECT_EQ(reported[0],
              "Stashwell couldn't save its settings to " + path + ": write: No space left on device.");
    EXPECT_EQ(d.saveError(), reported[0]);
    EXPECT_EQ(readText(path), saved);
    EXPECT_EQ(
        QDir(disk.filePath("Stashwell")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"preferences.json"}));
}

// The settings on a full disk: the change the user made goes back to the
// value in the file, so a switch shows what the next start reads, and the
// failure is told.
TEST(JsonFileUserDefaultsTest, OnAFullDiskTheSettingsShowWhatTheFileHolds) {
    testsupport::SmallTmpfs disk;
    ASSERT_SMALL_TMPFS(disk);
    const QString path = disk.filePath("Stashwell/preferences.json");
    {
        JsonFileUserDefaults first(path);
        first.setValue("retentionDays", qint64(7));
    }
    const QByteArray saved = readText(path);
    ASSERT_TRUE(disk.fill());
    JsonFileUserDefaults d(path);
    stashwell::Preferences prefs(d);
    QObject context;
    std::vector<bool> shown;
    QStringList failures;
    prefs.subscribe(stashwell::pref::autoPaste, &context, [&](bool on) { shown.push_back(on); });
    QObject::connect(&prefs, &stashwell::Preferences::saveFailed,
                     [&](const QString& message) { failures << message; });

    prefs.set(stashwell::pref::autoPaste, false);
    d.waitForSaves();
    QCoreApplication::processEvents();

    EXPECT_EQ(shown, (std::vector<bool>{false, true})) << "the switch shows a value the file does not hold";
    EXPECT_TRUE(prefs.get(stashwell::pref::autoPaste));
    EXPECT_EQ(prefs.get(stashwell::pref::retentionDays), 7);
    EXPECT_EQ(failures, QStringList{"Stashwell couldn't save its settings to " + path +
                                    ": write: No space left on device."});
    EXPECT_EQ(readText(path), saved);
}

// A save waits for the disk, which can take a second while much else is
// written; a change must not wait with it. While a save is held up (here by
// its failure report, on the saving thread), further changes return at once,
// and the next save writes the newest values.
TEST(JsonFileUserDefaultsTest, AChangeNeverWaitsForTheDiskAndTheNextSaveWritesTheNewest) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/preferences.json";
    JsonFileUserDefaults d(path);
    EXPECT_EQ(d.loadError(), std::nullopt);  // read while there is no file
    ASSERT_TRUE(QDir().mkdir(path));         // so the first save fails
    std::promise<std::thread::id> firstFailure;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    int failures = 0;
    const std::thread::id changing = std::this_thread::get_id();
    d.setSaveFailureHandler([&](const QString&) {
        if (++failures > 1) return;
        firstFailure.set_value(std::this_thread::get_id());
        // A save made on the changing thread is not held: that would hold the
        // test. The bound only keeps a broken store from hanging it.
        if (std::this_thread::get_id() == changing) return;
        released.wait_for(std::chrono::minutes(1));
    });
    d.setValue("k", qint64(1));
    auto saving = firstFailure.get_future();
    ASSERT_EQ(saving.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_NE(saving.get(), changing) << "the change waited for its save";

    ASSERT_TRUE(QDir().rmdir(path));
    for (qint64 n = 2; n <= 5; ++n) d.setValue("k", n);
    release.set_value();
    d.waitForSaves();
    EXPECT_EQ(JsonFileUserDefaults::readFile(path)->value("k").toLongLong(), 5);
    EXPECT_EQ(d.saveError(), std::nullopt);
    EXPECT_EQ(failures, 1);
}

// Destroying the store saves what was still waiting.
TEST(JsonFileUserDefaultsTest, TheLastChangeIsSavedWhenTheStoreGoes) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/preferences.json";
    {
        JsonFileUserDefaults d(path);
        for (qint64 n = 1; n <= 50; ++n) d.setValue("k", n);
    }
    EXPECT_EQ(JsonFileUserDefaults::readFile(path)->value("k").toLongLong(), 50);
}

TEST(JsonFileUserDefaultsTest, ReadFileOfAMissingFileGivesNone) {
    QTemporaryDir tmp;
    EXPECT_FALSE(JsonFileUserDefaults::readFile(tmp.path() + "/none.json"));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/none.json"));
}
