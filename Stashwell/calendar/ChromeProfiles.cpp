#include "calendar/ChromeProfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace stashwell {

namespace {

// The browser's files are a few hundred kilobytes; anything far larger is
// not one of them.
constexpr qint64 maxFileBytes = 32 * 1024 * 1024;

std::optional<QJsonObject> readJsonObject(FileSystem& files, const QString& path) {
    const Result<QByteArray> bytes = files.readRegularFile(path, maxFileBytes);
    // A missing or unreadable file is the ordinary case of a browser that is
    // not installed or a profile without settings: no profiles, no accounts.
    if (!bytes) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject()) return std::nullopt;
    return document.object();
}

}  // namespace

ChromeProfiles::ChromeProfiles(FileSystem& files, const Clock& clock, QString dataFolder)
    : files_(files), clock_(clock), dataFolder_(std::move(dataFolder)) {}

bool ChromeProfiles::isProfileDirectory(const QString& name) {
    static const QRegularExpression numbered(QStringLiteral(R"(\AProfile [0-9]+\z)"));
    return name == QLatin1String("Default") || numbered.match(name).hasMatch();
}

std::vector<ChromeProfiles::Profile> ChromeProfiles::profiles() {
    std::lock_guard guard(lock_);
    const double now = clock_.uptime();
    if (cached_ && now - loadedAt_ < cacheSeconds) return *cached_;
    cached_ = loadProfiles();
    loadedAt_ = now;
    return *cached_;
}

std::optional<ChromeProfiles::Profile> ChromeProfiles::profile(const QString& email) {
    const QString address = email.toLower();
    const std::vector<Profile> all = profiles();
    for (const Profile& candidate : all)
        if (candidate.primary == address) return candidate;
    for (const Profile& candidate : all)
        if (candidate.accounts.contains(address)) return candidate;
    return std::nullopt;
}

std::vector<ChromeProfiles::Profile> ChromeProfiles::loadProfiles() {
    const std::optional<QJsonObject> localState =
        readJsonObject(files_, dataFolder_ + QStringLiteral("/Local State"));
    if (!localState) return {};
    const QJsonValue profile = localState->value(QStringLiteral("profile"));
    if (!profile.isObject()) return {};
    const QJsonValue infoCache = profile.toObject().value(QStringLiteral("info_cache"));
    if (!infoCache.isObject()) return {};
    const QJsonObject entries = infoCache.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (!it.value().isObject()) return {};

    std::vector<Profile> found;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!isProfileDirectory(it.key())) continue;
        found.push_back(readProfile(it.key(), it.value().toObject()));
    }
    return found;
}

ChromeProfiles::Profile ChromeProfiles::readProfile(const QString& directory, const QJsonObject& info) {
    Profile profile;
    profile.directory = directory;
    const QJsonValue name = info.value(QStringLiteral("name"));
    profile.name = name.isString() ? name.toString() : directory;
    const QJsonValue userName = info.value(QStringLiteral("user_name"));
    if (userName.isString() && !userName.toString().isEmpty()) {
        profile.primary = userName.toString().toLower();
        profile.accounts.insert(*profile.primary);
    }
    const std::optional<QJsonObject> preferences =
        readJsonObject(files_, dataFolder_ + QLatin1Char('/') + directory + QStringLiteral("/Preferences"));
    if (!preferences) return profile;
    const QJsonValue accountInfo = preferences->value(QStringLiteral("account_info"));
    if (!accountInfo.isArray()) return profile;
    const QJsonArray accounts = accountInfo.toArray();
    for (const QJsonValue& account : accounts)
        if (!account.isObject()) return profile;
    for (const QJsonValue& account : accounts) {
        const QJsonValue email = account.toObject().value(QStringLiteral("email"));
        if (email.isString()) profile.accounts.insert(email.toString().toLower());
    }
    return profile;
}

}  // namespace stashwell
