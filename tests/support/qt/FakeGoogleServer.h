#pragma once
// The test server standing in for Google's Calendar, token, revocation and
// user-info endpoints: unrouted paths answer 404.
#include "support/qt/FakeHttpServer.h"

namespace testsupport {

struct FakeGoogleServer : FakeHttpServer {
    static inline const QByteArray calendarListPath = "/calendar/v3/users/me/calendarList";
    static inline const QByteArray tokenPath = "/token";
    static inline const QByteArray revokePath = "/revoke";
    static inline const QByteArray userInfoPath = "/v1/userinfo";
    static QByteArray eventsPath(const QByteArray& encodedCalendarId) {
        return "/calendar/v3/calendars/" + encodedCalendarId + "/events";
    }

    FakeGoogleServer() { status = 404; }
};

}  // namespace testsupport
