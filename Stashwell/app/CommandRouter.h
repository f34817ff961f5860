#pragma once
// Carries out the palette's commands: each goes to the part of the shell
// that owns it. Runs on the main thread, inside the model's call; the model
// learns of results only through the toasts and properties the shell sets.
#include <QObject>

#include "palette/PaletteCommand.h"

namespace stashwell {

class AccessibilityTrust;
class Application;
class MeetingLinkOpener;
class Notifications;
class Workspace;
class ExportController;
class KeyGestureController;
class PanelArrangement;
class PanelVisibility;
class PasteController;
class ScreenshotController;
class UrlRoutes;

class CommandRouter : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        PasteController& paste;
        ExportController& exports;
        ScreenshotController& screenshots;
        KeyGestureController& gestures;
        UrlRoutes& routes;
        AccessibilityTrust& accessibility;
        Workspace& workspace;
        Application& application;
        MeetingLinkOpener& meetings;
        PanelVisibility& panel;
        PanelArrangement& arrangement;
        Notifications& notifications;
    };

    explicit CommandRouter(Dependencies dependencies, QObject* parent = nullptr);

    void handle(const PaletteCommand& command);

private:
    void requestAccessibility();
    void open(const QUrl& url);
    void notify(const QString& text);

    Dependencies d_;
};

}  // namespace stashwell
