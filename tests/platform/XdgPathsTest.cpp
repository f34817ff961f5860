/*
 * Checks where the application's folders lie under the XDG base directories, and that the ones it
 * makes are for the user alone. XdgPaths follows the environment as it is at each call, so a test
 * sets a variable through ScopedEnv, asks for the folder, and lets the end of the scope put the
 * old value back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/XdgPaths.h"

using stashwell::XdgPaths;

namespace {

// Sets one environment variable for a scope. The name is kept as a bare pointer, so it must
// outlive the object, as the string literals used here do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    // Tells a variable that was unset from one that was set but empty: qgetenv() returns an empty
    // array for both.
    bool had_;
};

}  // namespace

TEST(XdgPathsTest, FoldersFollowTheXdgVariablesAndFallBackUnderHome) {
    struct Case {
        XdgPaths::Kind kind;
        const char* variable;
        const char* fallback;
    };
    const Case cases[] = {
        {XdgPaths::Kind::Data, "XDG_DATA_HOME", ".local/share"},
        {XdgPaths::Kind::Config, "XDG_CONFIG_HOME", ".config"},
        {XdgPaths::Kind::State, "XDG_STATE_HOME", ".local/state"},
        {XdgPaths::Kind::Cache, "XDG_CACHE_HOME", ".cache"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        {
            ScopedEnv env(c.variable, "/somewhere/else");
            EXPECT_EQ(XdgPaths::appFolder(c.kind), "/somewhere/else/Stashwell");
        }
        {
            ScopedEnv env(c.variable, "relative/path");  // not absolute: ignored
            EXPECT_EQ(XdgPaths::appFolder(c.kind), QDir::homePath() + "/" + c.fallback + "/Stashwell");
        }
        {
            // An empty value counts as unset, so Data falls back to .local/share under home. The
            // second argument takes the place of Stashwell as the last folder.
            ScopedEnv env(c.variable, "");
            EXPECT_EQ(XdgPaths::appFolder(c.kind, "Marrowdeck"),
                      QDir::homePath() + "/" + c.fallback + "/Marrowdeck");
        }
    }
}

TEST(XdgPathsTest, EnsureCreatesPrivateFoldersWithTheirParents) {
    QTemporaryDir tmp;
    ScopedEnv env("XDG_STATE_HOME", (tmp.path() + "/a/b").toUtf8());
    const QString folder = XdgPaths::ensureAppFolder(XdgPaths::Kind::State);
    ASSERT_TRUE(QFileInfo(folder).isDir());
    const auto privateOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Neither a nor a/b existed, so one call makes all three levels and each of them must be
    // private.
    for (const QString& p : {folder, tmp.path() + "/a/b", tmp.path() + "/a"}) {
        const auto perms = QFileInfo(p).permissions();
        EXPECT_EQ(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0)
            << p.toStdString();
        EXPECT_EQ(perms & privateOnly, privateOnly);
    }
}

TEST(XdgPathsTest, MakePrivateFolderFailsOnAFile) {
    QTemporaryDir tmp;
    QFile file(tmp.path() + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(XdgPaths::makePrivateFolder(tmp.path() + "/plain"));
    EXPECT_FALSE(XdgPaths::makePrivateFolder(tmp.path() + "/plain/below"));
}
