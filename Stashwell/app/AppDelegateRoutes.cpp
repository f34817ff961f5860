// "stashwell:" links, reopening, and the small actions that bring the
// palette up in a given state.
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "app/AppDelegate.h"
#include "app/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PanelController.h"

namespace stashwell {

void AppDelegate::handleURL(const QStringList& urls) {
    if (!model_) return;  // links are taken only once launching has finished
    for (const QString& text : urls) {
        const QUrl url(text);
        // Exact, case-sensitive scheme and host: QUrl lowers both, so they are
        // read from the text itself.
        const int colon = text.indexOf(u':');
        if (colon <= 0 || text.left(colon) != u"stashwell") continue;
        QString host;
        if (text.mid(colon + 1).startsWith(u"//")) {
            const QString rest = text.mid(colon + 3);
            qsizetype end = rest.size();
            for (const QChar stop : {u'/', u'?', u'#'}) {
                const qsizetype at = rest.indexOf(stop);
                if (at >= 0) end = std::min(end, at);
            }
            host = rest.left(end);
        }
        if (!url.isValid()) continue;
        if (host.isEmpty() || host == u"open") {
            if (panel_) panel_->show();
        } else if (host == u"settings") {
            openSettings();
        } else if (host == u"calendar-settings") {
            if (panel_) panel_->show();
            model_->settingsSection = SettingsSection::calendar;
            model_->hasTransform = false;
            model_->setOverlay(PaletteOverlay::settings);
        } else if (host == u"welcome") {
            showOnboarding();
        }
    }
}

bool AppDelegate::applicationShouldHandleReopen() {
    if (panel_) panel_->show();
    return false;
}

void AppDelegate::openSettings() {
    if (panel_) panel_->show();
    model_->hasTransform = false;
    model_->setOverlay(PaletteOverlay::settings);
}

void AppDelegate::showOnboarding() {
    if (panel_) panel_->show();
    model_->onboardingStep = 0;
    model_->setOverlay(PaletteOverlay::onboarding);
}

void AppDelegate::requestAccessibility() {
    env_.platform.accessibility->requestTrust();
    openAccessibilityPane();
}

// X11 grants synthetic input to every client, so there is no privacy page to
// open: asking again is all the platform offers.
void AppDelegate::openAccessibilityPane() { env_.platform.accessibility->requestTrust(); }

void AppDelegate::saveTextToFile(const QString& text, const QString& suggestedName) {
    env_.platform.application->activate();
    SaveFileRequest request;
    request.suggestedName = suggestedName;
    request.typeDescription = QStringLiteral("CSV document");
    request.typeSuffixes = {QStringLiteral("csv")};
    request.canCreateFolders = true;
    const auto path = env_.platform.dialogs->chooseSaveFile(request);
    if (!path || path->isEmpty()) return;
    QSaveFile file(*path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
    if (!written) env_.platform.application->beep();
}

}  // namespace stashwell
