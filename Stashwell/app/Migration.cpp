#include "app/Migration.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "MarrowdeckCore/History/HistoryFileProbe.h"
#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/XdgPaths.h"
#include "services/CredentialStore.h"

namespace stashwell {

namespace {

const QString databaseName = QStringLiteral("history.sqlite");

bool isEmptyFolderTree(const QString& folder) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    return !it.hasNext();
}

// True only when the file opens as a database whose history tables are
// all empty (or absent); anything unreadable counts as holding data.
bool isEmptyHistoryDatabase(const QString& path) {
    return marrowdeck::holdsNoHistory(std::filesystem::path(QFile::encodeName(path).toStdString()));
}

// The reason of the last failed move, in the system's words.
QString moveError;

bool moveFolder(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    moveError = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// The moved folder keeps the earlier product's modes unless this works.
void makeHistoryFolderPrivate(const QString& folder) {
    if (const Result<void> made = XdgPaths::makePrivateFolder(folder); !made)
        logWarning(logApp,
                   QStringLiteral("couldn't make the history folder private: ") + made.error().reason);
}

void moveHistoryFolder(const QString& earlier, const QString& current) {
    const QString& reason = moveError;
    if (!QFileInfo::exists(current)) {
        if (moveFolder(earlier, current)) {
            makeHistoryFolderPrivate(current);
            log(logApp, QStringLiteral("migrated history folder from Marrowdeck"));
        } else {
            log(logApp, QStringLiteral("history migration failed: ") + reason);
        }
        return;
    }
    // An earlier failed move leaves the launch to create an empty history;
    // when that is all the new folder holds, the move is tried again, keeping
    // the empty folder aside until the earlier one is in place.
    if (!MarrowdeckMigration::holdsOnlyFreshHistory(current)) return;
    const QString aside =
        current + QStringLiteral(".empty-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (!moveFolder(current, aside)) {
        log(logApp, QStringLiteral("history migration failed: ") + reason);
        return;
    }
    if (!moveFolder(earlier, current)) {
        moveFolder(aside, current);
        log(logApp, QStringLiteral("history migration failed: ") + reason);
        return;
    }
    makeHistoryFolderPrivate(current);
    QDir(aside).removeRecursively();
    log(logApp, QStringLiteral("migrated history folder from Marrowdeck"));
}

}  // namespace

bool MarrowdeckMigration::holdsOnlyFreshHistory(const QString& folder) {
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir() && !entry.isSymLink() && (name == u"Images" || name == u"Sensitive")) {
            if (!isEmptyFolderTree(entry.filePath())) return false;
        } else if (name == databaseName + QStringLiteral("-wal") ||
                   name == databaseName + QStringLiteral("-shm")) {
            continue;
        } else if (name == databaseName && entry.isFile() && !entry.isSymLink()) {
            if (!isEmptyHistoryDatabase(entry.filePath())) return false;
        } else {
            return false;
        }
    }
    return true;
}

void MarrowdeckMigration::migrateFolderAndSettings(const QString& dataHome, UserDefaults& defaults,
                                                   const std::optional<QVariantMap>& earlierSettings) {
    const QString earlier = dataHome + u'/' + earlierName;
    const QString current = dataHome + u'/' + currentName;
    if (QFileInfo(earlier).isDir()) moveHistoryFolder(earlier, current);

    if (storedValue(defaults, stored::migratedFromMarrowdeck)) return;
    if (earlierSettings) {
        for (auto it = earlierSettings->constBegin(); it != earlierSettings->constEnd(); ++it)
            if (!defaults.hasStoredValue(it.key())) defaults.setValue(it.key(), it.value());
        log(logApp, QStringLiteral("migrated %1 settings from Marrowdeck").arg(earlierSettings->size()));
    }
    storeValue(defaults, stored::migratedFromMarrowdeck, true);
}

void MarrowdeckMigration::migrateFromMarrowdeck(UserDefaults& defaults,
                                                const std::optional<QVariantMap>& earlierSettings) {
    migrateFolderAndSettings(XdgPaths::home(XdgPaths::Kind::Data), defaults, earlierSettings);
}

void MarrowdeckMigration::migrateCredentials(const std::function<std::vector<QString>()>& credentialIDs,
                                             const CredentialStore& store, Keychain& keychain,
                                             QObject* context) {
    std::vector<QString> ids;
    try {
        ids = credentialIDs();
    } catch (const std::exception& error) {
        // Nothing to carry over this time; the next launch tries again.
        logWarning(logApp, QStringLiteral("couldn't list saved credentials to carry over: ") +
                               QString::fromUtf8(error.what()));
        return;
    }
    for (const QString& id : ids) {
        store.lookup(id, context, [&store, &keychain, context, id](CredentialStore::Lookup ours) {
            // Ours is there, or may be, only locked: it is never written
            // over. The next launch tries again.
            if (ours.secret || ours.failure) return;
            keychain.read(earlierCredentialService, id, context,
                          [&store, context, id](Keychain::ReadResult earlier) {
                              // Missing or unreadable: nothing to carry over
                              // now; the next launch tries again.
                              if (!earlier || !*earlier) return;
                              QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                              const QString secret = utf8.decode(**earlier);
                              if (utf8.hasError()) return;
                              store.save(secret, id, context, [](std::optional<CredentialStore::StoreError>) {
                                  // A failure is quietly skipped: the earlier product's
                                  // copy stays where it is, and the next launch tries
                                  // again.
                              });
                          });
        });
    }
}

}  // namespace stashwell
