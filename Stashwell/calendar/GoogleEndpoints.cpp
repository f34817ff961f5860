#include "calendar/GoogleEndpoints.h"

#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"

namespace stashwell {

GoogleEndpoints GoogleEndpoints::fromSettings(const UserDefaults& defaults) {
    GoogleEndpoints endpoints;
    const auto take = [&defaults](const Setting<std::optional<QString>>& setting, QUrl& address) {
        const std::optional<QString> value = storedValue(defaults, setting);
        if (!value || value->isEmpty()) return;
        if (const std::optional<QUrl> url = accepted(*value)) {
            address = *url;
            return;
        }
        logWarning(logCalendar, QStringLiteral("ignored the setting ") + setting.key +
                                    QStringLiteral(": only https, or http to 127.0.0.1"));
    };
    take(stored::googleCalendarApiURL, endpoints.calendarApi);
    take(stored::googleAuthorizationURL, endpoints.authorization);
    take(stored::googleTokenURL, endpoints.token);
    take(stored::googleRevocationURL, endpoints.revocation);
    take(stored::googleUserInfoURL, endpoints.userInfo);
    return endpoints;
}

}  // namespace stashwell
