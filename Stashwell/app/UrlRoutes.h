#pragma once
// The "stashwell:" links, reopening, and the small actions that bring the
// palette up in a given state (settings, the welcome tour, the accessibility
// request). Main thread only.
#include <QObject>
#include <QStringList>

namespace stashwell {

class AccessibilityTrust;
class PaletteRequests;
class PanelVisibility;

class UrlRoutes : public QObject {
    Q_OBJECT

public:
    UrlRoutes(PanelVisibility& panel, PaletteRequests& palette, AccessibilityTrust& accessibility,
              QObject* parent = nullptr);

    // Runs each link's route in order: no host or "open" shows the palette;
    // "settings", "calendar-settings" and "welcome" open their overlay.
    // Scheme and host are compared exactly, case and all.
    void handleURL(const QStringList& urls);
    // A second start without links: shows the palette.
    void reopen();

    void openSettings();
    void showOnboarding();
    void requestAccessibility();
    void openAccessibilityPane();

private:
    PanelVisibility& panel_;
    PaletteRequests& palette_;
    AccessibilityTrust& accessibility_;
};

}  // namespace stashwell
