#pragma once
// The "stashwell:" links, reopening, and the small actions that bring the
// palette up in a given state (settings, the welcome tour, its page on
// pasting). Main thread only.
#include <QObject>
#include <QStringList>

namespace stashwell {

class PaletteRequests;
class PanelVisibility;

class UrlRoutes : public QObject {
    Q_OBJECT

public:
    UrlRoutes(PanelVisibility& panel, PaletteRequests& palette, QObject* parent = nullptr);

    // Runs each link's route in order: no host or "open" shows the palette;
    // "settings", "calendar-settings" and "welcome" open their overlay.
    // Scheme and host are compared exactly, case and all.
    void handleURL(const QStringList& urls);
    // A second start without links: shows the palette.
    void reopen();

    void openSettings();
    void showOnboarding();
    // X11 grants synthetic input to every client: there is nothing to allow,
    // only a display that offers the extensions or not. The palette shows
    // the tour's page that says what is missing and what to do.
    void showPastingHelp();

private:
    PanelVisibility& panel_;
    PaletteRequests& palette_;
};

}  // namespace stashwell
