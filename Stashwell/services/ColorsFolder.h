#pragma once
// The folder "Colors" that picked colours are filed in. It is found by the
// id remembered in the user defaults, else by its name (so a renamed folder
// keeps receiving colours, and a folder the user made is adopted), else made
// anew, taking the colours picked before along. Main thread only.
#include <QString>

#include <optional>
#include <string>

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class UserDefaults;

class ColorsFolder {
public:
    static inline const QString folderName = QStringLiteral("Colors");
    // The application name that picked colours are recorded under.
    static inline const QString pickerSource = QStringLiteral("Color Picker");

    ColorsFolder(marrowdeck::HistoryRepository& repository, UserDefaults& defaults)
        : repository_(repository), defaults_(defaults) {}

    // The folder's id; none when the database could not be read or written
    // (the colour then stays unfiled).
    std::optional<std::string> id();

private:
    void fileEarlierColors(const std::string& folderID);

    marrowdeck::HistoryRepository& repository_;
    UserDefaults& defaults_;
};

}  // namespace stashwell
