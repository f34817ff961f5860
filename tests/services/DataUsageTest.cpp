/*
 * Measures folders built in a temporary directory and checks the figures against ranges, because
 * files are allotted disk space in blocks and rarely take exactly their length. A lower bound is
 * the sum of the bytes written; an upper bound leaves room for rounding but not for a file counted
 * by mistake.
 */
#include "services/DataUsage.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace stashwell {
namespace {

// A failed ASSERT leaves this helper, not the test that called it. The file is flushed and closed
// when the QFile goes out of scope.
void writeFile(const QString& path, qint64 bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(bytes, 'x')), bytes);
}

TEST(DataUsageTest, CountsAllocatedBytesOfRegularFilesWithoutFollowingLinks) {
    QTemporaryDir root;
    const QString data = root.filePath("Stashwell");
    const QString outside = root.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(data + "/Images") && QDir().mkpath(data + "/Sensitive") &&
                QDir().mkpath(outside));
    writeFile(data + "/history.sqlite", 100'000);
    writeFile(data + "/Images/a.png", 300'000);
    writeFile(data + "/Sensitive/a.png", 50'000);
    writeFile(outside + "/huge.bin", 2'000'000);
    // Links to what lies elsewhere count as links.
    ASSERT_TRUE(QFile::link(outside + "/huge.bin", data + "/Images/link.bin"));
    // Following this link to a folder would add the 2,000,000 bytes of huge.bin and push the total
    // past its upper bound.
    ASSERT_TRUE(QFile::link(outside, data + "/outside"));
    // A sparse file takes far less than its length.
    QFile sparse(data + "/sparse.bin");
    // Resizing sets the length without writing data. Counted by length, the file would add
    // 50,000,000 bytes.
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(50'000'000));
    sparse.close();

    const DataUsage usage = DataUsage::measure(data, root.path());
    EXPECT_GE(usage.images, 300'000);
    EXPECT_LT(usage.images, 400'000);
    // 100,000 + 300,000 + 50,000 bytes were written as ordinary files.
    EXPECT_GE(usage.total, 450'000);
    EXPECT_LT(usage.total, 1'000'000);
    EXPECT_GT(usage.diskCapacity, 0);
    EXPECT_LE(usage.diskAvailable, usage.diskCapacity);
}

TEST(DataUsageTest, EachFigureMeasuresWhatItNames) {
    QTemporaryDir root;
    const QString data = root.filePath("Stashwell");
    ASSERT_TRUE(QDir().mkpath(data + "/Images") && QDir().mkpath(data + "/Sensitive") &&
                QDir().mkpath(data + "/Reminders/inbox"));
    writeFile(data + "/history.sqlite", 100'000);
    writeFile(data + "/history.sqlite-wal", 40'000);
    writeFile(data + "/Images/a.png", 300'000);
    writeFile(data + "/Sensitive/a.png", 50'000);
    // The reminders' task files are kept here too: they are not history.
    writeFile(data + "/Reminders/inbox/a.ics", 2'000'000);

    const DataUsage usage = DataUsage::measure(data, root.path());
    // History takes in the database, its write-ahead log and the Sensitive folder: 100,000 +
    // 40,000 + 50,000 = 190,000.
    EXPECT_GE(usage.history, 190'000);
    EXPECT_LT(usage.history, 250'000);
    EXPECT_GE(usage.reminders, 2'000'000);
    EXPECT_LT(usage.reminders, 2'100'000);
    // The three figures split the total between them, with no file counted twice or left out.
    EXPECT_EQ(usage.total, usage.images + usage.history + usage.reminders);
}

TEST(DataUsageTest, AFolderThatCantBeListedMeasuresZero) {
    QTemporaryDir root;
    EXPECT_EQ(directoryAllocatedSize(root.filePath("missing")), 0);
    EXPECT_EQ(directoryAllocatedSize(root.path()), 0);  // empty: folders themselves add nothing
}

}  // namespace
}  // namespace stashwell
