#pragma once
// Where the product's web service lives and how its request URLs are built.
// The base URL is chosen afresh on every call: a developer override in the
// user defaults (https, or any scheme on localhost), else the build-time
// STASHWELL_SERVER_URL, else the built-in default.
#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

namespace stashwell {

class UserDefaults;

inline const QString builtInServiceURL = QStringLiteral("https://stashwell.app");

QUrl serviceBaseURL(const UserDefaults& defaults);
QUrl serviceBaseURL(const UserDefaults& defaults, const std::optional<QString>& buildTimeURL);

// The absolute URL of a service resource under `base`; query pairs are
// sorted by name so the same map always gives the same URL. An empty map adds
// no "?".
QUrl endpoint(const QUrl& base, const QString& path, const QMap<QString, QString>& query);

}  // namespace stashwell
