#pragma once
// Where the Google client sends its requests. The production addresses are
// the defaults; another base is taken only over https, or over plain http to
// 127.0.0.1 (the tests' fake server).
#include <QString>
#include <QUrl>

#include <optional>

namespace stashwell {

class UserDefaults;

struct GoogleEndpoints {
    QUrl calendarApi{QStringLiteral("https://www.googleapis.com")};
    QUrl authorization{QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")};
    QUrl token{QStringLiteral("https://oauth2.googleapis.com/token")};
    QUrl revocation{QStringLiteral("https://oauth2.googleapis.com/revoke")};
    QUrl userInfo{QStringLiteral("https://openidconnect.googleapis.com/v1/userinfo")};

    // The setting's value when it is an acceptable address, else none (the
    // caller keeps the default).
    static std::optional<QUrl> accepted(const QString& setting) {
        const QUrl url(setting, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return std::nullopt;
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("https")) return url;
        if (scheme == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1")) return url;
        return std::nullopt;
    }

    // Google's own addresses, with each one the settings name instead
    // (google.endpoint.*) when it is acceptable; a refused one is logged.
    static GoogleEndpoints fromSettings(const UserDefaults& defaults);
};

}  // namespace stashwell
