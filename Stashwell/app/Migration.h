#pragma once
// Taking over the earlier product, Marrowdeck: its history folder is moved
// under the new name, its settings that Stashwell has not stored yet are
// copied once, and credential secrets that Stashwell's store lacks are copied
// from the earlier secret service at every launch. Nothing of the earlier
// product is deleted; only the folder is moved.
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace stashwell {

class CredentialStore;
class Keychain;
class UserDefaults;

struct MarrowdeckMigration {
    static inline const QString earlierName = QStringLiteral("Marrowdeck");
    static inline const QString currentName = QStringLiteral("Stashwell");
    static inline const QString earlierCredentialService =
        QStringLiteral("com.quorvy.marrowdeck.credentials");

    // The folders and settings step, run first thing at start, before the
    // preferences register their defaults. dataHome is the folder holding
    // both products' data folders; earlierSettings the earlier product's
    // stored settings, none when it has no settings file.
    static void migrateFolderAndSettings(const QString& dataHome, UserDefaults& defaults,
                                         const std::optional<QVariantMap>& earlierSettings);
    // The same over the standard data folders of both products.
    static void migrateFromMarrowdeck(UserDefaults& defaults,
                                      const std::optional<QVariantMap>& earlierSettings);

    // The credential step: for each saved credential (ids in list order)
    // whose secret the current store lacks, copies the earlier product's
    // secret when it has one. Failures skip the credential silently. The
    // keyring's answers come later; the store and the keychain must last as
    // long as `context`, and no copy is made once it is gone.
    static void migrateCredentials(const std::function<std::vector<QString>()>& credentialIDs,
                                   const CredentialStore& store, Keychain& keychain, QObject* context);

    // True when a data folder holds nothing but what a first start creates:
    // an empty history database and empty image folders.
    static bool holdsOnlyFreshHistory(const QString& folder);
};

}  // namespace stashwell
