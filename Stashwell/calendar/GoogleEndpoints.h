#pragma once
// Where the Google client sends its requests. The program always uses
// Google's own addresses; nothing it reads from disk changes them, so an
// edited settings file cannot send sign-in codes or tokens elsewhere. Only
// code that builds the client itself (the tests, with their fake server)
// passes other addresses.
#include <QString>
#include <QUrl>

namespace stashwell {

struct GoogleEndpoints {
    QUrl calendarApi{QStringLiteral("https://www.googleapis.com")};
    QUrl authorization{QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")};
    QUrl token{QStringLiteral("https://oauth2.googleapis.com/token")};
    QUrl revocation{QStringLiteral("https://oauth2.googleapis.com/revoke")};
    QUrl userInfo{QStringLiteral("https://openidconnect.googleapis.com/v1/userinfo")};
};

}  // namespace stashwell
