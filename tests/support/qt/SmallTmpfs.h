#pragma once
// A tmpfs of a few hundred kilobytes mounted over a fresh temporary folder
// while it lives: a real full disk, for the tests of what a failed write
// says and leaves. Only root may mount (the tests run as root, in CI too);
// where no file system can be mounted, `failure()` says why, and the test
// fails saying so rather than pass without having tried.
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace testsupport {

class SmallTmpfs {
public:
    explicit SmallTmpfs(qint64 bytes = 256 * 1024);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    // Why the file system could not be mounted; none once it is.
    const std::optional<QString>& failure() const { return failure_; }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }
    // Takes the room that is left with a file of its own ("filler"), so
    // that the next write finds none. False when the disk did not fill.
    bool fill();

private:
    QTemporaryDir folder_;
    std::optional<QString> failure_;
    bool mounted_ = false;
};

}  // namespace testsupport

// Mounts one for the test, or fails the test with the reason.
#define ASSERT_SMALL_TMPFS(tmpfs)                                                                 \
    ASSERT_FALSE((tmpfs).failure()) << "couldn't mount a small tmpfs for a full disk (tests run " \
                                       "as root): "                                               \
                                    << (tmpfs).failure()->toStdString()
