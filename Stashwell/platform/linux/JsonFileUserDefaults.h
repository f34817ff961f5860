#pragma once
// User defaults kept as one JSON object in a file (by default
// ~/.config/Stashwell/preferences.json). JSON keeps the value types that the
// settings' fallbacks depend on (a number is not a text, a list is not a
// single text), which an INI file would lose. Every change rewrites the file
// at once, atomically, readable by the user only.
#include "platform/UserDefaults.h"

namespace stashwell {

class JsonFileUserDefaults final : public UserDefaults {
public:
    static inline const QString fileName = QStringLiteral("preferences.json");

    explicit JsonFileUserDefaults(QString path);

    // The application's own file under its config folder.
    static QString standardPath();
    // The stored values of a defaults file, or none when there is no readable
    // file (used to read another application's settings without touching them).
    static std::optional<QVariantMap> readFile(const QString& path);

    const QString& path() const { return path_; }

protected:
    void persist(const QVariantMap& stored) override;

private:
    QString path_;
};

}  // namespace stashwell
