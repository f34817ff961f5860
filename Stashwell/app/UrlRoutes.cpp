#include "app/UrlRoutes.h"

#include <QUrl>

#include "app/PaletteRequests.h"
#include "app/PanelVisibility.h"

namespace stashwell {

namespace {

// The host as written: QUrl lowers scheme and host, and routes compare them
// exactly.
QString hostAsWritten(const QString& text, qsizetype colon) {
    if (!text.mid(colon + 1).startsWith(u"//")) return {};
    const QString rest = text.mid(colon + 3);
    qsizetype end = rest.size();
    for (const QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0) end = std::min(end, at);
    }
    return rest.left(end);
}

}  // namespace

UrlRoutes::UrlRoutes(PanelVisibility& panel, PaletteRequests& palette, QObject* parent)
    : QObject(parent), panel_(panel), palette_(palette) {}

void UrlRoutes::handleURL(const QStringList& urls) {
    for (const QString& text : urls) {
        const int colon = text.indexOf(u':');
        if (colon <= 0 || text.left(colon) != u"stashwell") continue;
        if (!QUrl(text).isValid()) continue;
        const QString host = hostAsWritten(text, colon);
        if (host.isEmpty() || host == u"open") {
            panel_.show();
        } else if (host == u"settings") {
            openSettings();
        } else if (host == u"calendar-settings") {
            panel_.show();
            palette_.openSettings(SettingsSection::calendar);
        } else if (host == u"welcome") {
            showOnboarding();
        }
    }
}

void UrlRoutes::reopen() { panel_.show(); }

void UrlRoutes::openSettings() {
    panel_.show();
    palette_.openSettings(std::nullopt);
}

void UrlRoutes::showOnboarding() {
    panel_.show();
    palette_.showOnboarding();
}

void UrlRoutes::showPastingHelp() {
    panel_.show();
    palette_.showPastingHelp();
}

}  // namespace stashwell
