#include "platform/linux/ProcProcessList.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include <unistd.h>

namespace stashwell {
namespace {

void write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(ProcProcessListTest, ReadsNamesAndStartTimes) {
    QTemporaryDir proc;
    write(proc.filePath("stat"), "cpu  1 2 3\nbtime 1700000000\nprocesses 9\n");
    const long ticks = ::sysconf(_SC_CLK_TCK);
    const QByteArray rest = " S 1 1 1 0 -1 4194560 100 0 0 0 1 1 0 0 20 0 1 0 " +
                            QByteArray::number(qint64(ticks) * 42) + " 1000 10 18446744073709551615\n";
    write(proc.filePath("101/stat"), "101 (gnome-screensho)" + rest);
    write(proc.filePath("102/stat"), "102 (odd (name) here)" + rest);
    write(proc.filePath("103/stat"), "garbage");
    write(proc.filePath("self/stat"), "1 (not a pid dir)" + rest);
    ProcProcessList list(proc.path());
    auto processes = list.processes().value();
    std::sort(processes.begin(), processes.end(), [](auto& a, auto& b) { return a.pid < b.pid; });
    ASSERT_EQ(processes.size(), 2u);
    EXPECT_EQ(processes[0].name, "gnome-screensho");
    EXPECT_EQ(processes[0].startSeconds, 1700000042);
    EXPECT_EQ(processes[1].name, "odd (name) here");
}

TEST(ProcProcessListTest, FindsItselfOnTheRealSystem) {
    ProcProcessList list;
    bool found = false;
    for (const ProcessInfo& process : list.processes().value())
        if (process.pid == ::getpid()) found = process.startSeconds > 1'000'000'000;
    EXPECT_TRUE(found);
}

TEST(ProcProcessListTest, NamesTheProgramAProcessRuns) {
    ProcProcessList list;
    const Result<QString> own = list.executablePath(::getpid());
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(QFileInfo(*own).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());

    QTemporaryDir proc;
    ASSERT_TRUE(QDir(proc.path()).mkpath("7"));
    ASSERT_TRUE(QFile::link("/opt/Some App/some-app", proc.filePath("7/exe")));
    EXPECT_EQ(ProcProcessList(proc.path()).executablePath(7).value(), "/opt/Some App/some-app");
    const Result<QString> gone = ProcProcessList(proc.path()).executablePath(8);
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().code, ENOENT);
}

}  // namespace
}  // namespace stashwell
