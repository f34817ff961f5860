#pragma once
// Where the product's web service lives and how its request URLs are built.
// The base URL is chosen afresh on every call: a developer override in the
// user defaults (https, or any scheme on localhost), else the build-time
// STASHWELL_SERVER_URL. A build made without an address has no service:
// it sends no usage reports, asks for no minimum version and streams no
// video, because a default host would be one that whoever runs it can use
// to lock users out or to collect their reports.
#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

namespace stashwell {

class UserDefaults;

// None when no address is configured.
std::optional<QUrl> serviceBaseURL(const UserDefaults& defaults);
std::optional<QUrl> serviceBaseURL(const UserDefaults& defaults, const std::optional<QString>& buildTimeURL);

// The absolute URL of a service resource under `base`; query pairs are
// sorted by name so the same map always gives the same URL. An empty map adds
// no "?".
QUrl endpoint(const QUrl& base, const QString& path, const QMap<QString, QString>& query);
// The resource under the configured service; none without one.
std::optional<QUrl> serviceEndpoint(const UserDefaults& defaults, const QString& path);

}  // namespace stashwell
