#pragma once
// The profiles of a Chrome or Chromium browser and the e-mail addresses
// signed in to each, read (never written) from the browser's own "Local
// State" and each profile's "Preferences", and kept for ten minutes.
// Callable from any thread: one lock guards the cached list.
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

namespace stashwell {

class Clock;
class FileSystem;

class ChromeProfiles {
public:
    struct Profile {
        // "Default" or "Profile N": the folder and the browser's
        // --profile-directory value.
        QString directory;
        QString name;
        std::optional<QString> primary;  // lower-cased signed-in address
        QSet<QString> accounts;          // every lower-cased address known
        bool operator==(const Profile&) const = default;
    };

    static constexpr double cacheSeconds = 600;

    // dataFolder: the browser's folder under the user's config folder
    // (~/.config/google-chrome).
    ChromeProfiles(FileSystem& files, const Clock& clock, QString dataFolder);

    std::vector<Profile> profiles();
    // A profile signed in to the address first, else one that lists it.
    std::optional<Profile> profile(const QString& email);

    // Only these names ever reach a path or the browser's arguments.
    static bool isProfileDirectory(const QString& name);

private:
    std::vector<Profile> loadProfiles();
    Profile readProfile(const QString& directory, const QJsonObject& info);

    FileSystem& files_;
    const Clock& clock_;
    const QString dataFolder_;
    std::mutex lock_;
    std::optional<std::vector<Profile>> cached_;
    double loadedAt_ = 0;
};

}  // namespace stashwell
