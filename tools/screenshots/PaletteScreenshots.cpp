// Renders the palette's root view, on the panel's own surface, in each state
// of PaletteStates.cpp and in both appearances, to PNG files:
//   stashwell-screenshots OUTPUT-FOLDER [STATE-NAME...]
// Run it with QT_QPA_PLATFORM=offscreen (scripts/screenshots.sh does).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

#include "CalendarStates.h"
#include "MarkupStates.h"
#include "OnboardingStates.h"
#include "PaletteStates.h"
#include "SettingsScreens.h"
#include "palette/AppIcons.h"
#include "palette/GlassPanel.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/qt/PaletteFixture.h"
#include "support/qt/SettingsRig.h"
#include "views/palette/PaletteView.h"

namespace {

// The workspace the applications' icons come from, filled once in main.
stashwell::FakeWorkspace* iconWorkspace = nullptr;

bool save(const QImage& image, const QString& name, bool dark, const QDir& folder) {
    const QString path =
        folder.filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool render(const screenshots::PaletteState& state, bool dark, const QDir& folder) {
    palettetest::PaletteFixture fixture;
    state.setUp(fixture);
    fixture.settle();
    stashwell::GlassPanel panel(dark, true);
    fixture.appIcons.setWorkspace(iconWorkspace);
    panel.setContent(new stashwell::PaletteView(fixture.model(), fixture.viewServices(), &panel));
    panel.show();
    // What loads asynchronously (the video's poster, from a local file)
    // arrives within a few turns of the loop.
    QElapsedTimer loading;
    loading.start();
    while (loading.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return save(panel.grab().toImage(), state.name, dark, folder);
}

bool render(const screenshots::SettingsScreen& screen, bool dark, const QDir& folder) {
    palettetest::SettingsRig rig;
    screen.setUp(rig);
    rig.palette.settle();
    stashwell::GlassPanel panel(dark, true);
    rig.palette.appIcons.setWorkspace(iconWorkspace);
    const stashwell::SettingsServices settings = rig.services();
    stashwell::PaletteViewServices services = rig.palette.viewServices();
    services.settings = &settings;
    panel.setContent(new stashwell::PaletteView(rig.model(), services, &panel));
    panel.show();
    // The measurements the pages start come back through the clock.
    rig.palette.settle();
    QCoreApplication::processEvents();
    return save(panel.grab().toImage(), screen.name, dark, folder);
}

}  // namespace

// The applications' icons come from an icon theme the set-up installs
// (numix-icon-theme-circle) under their desktop-file ids, as the desktop's
// own workspace finds them; without it the rows show the kinds' symbols.
void useApplicationIcons(stashwell::FakeWorkspace& workspace) {
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Numix-Circle"));
    for (const screenshots::ScreenshotApp& app : screenshots::screenshotApps()) {
        const QIcon icon = QIcon::fromTheme(app.desktopID);
        if (icon.isNull()) {
            std::fprintf(stderr, "no icon for %s in the icon theme\n", qPrintable(app.desktopID));
            continue;
        }
        workspace.names.insert(app.desktopID, app.name);
        workspace.icons.insert(app.desktopID, icon);
        workspace.iconsByName.insert(app.name, icon);
    }
    iconWorkspace = &workspace;
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Dates and numbers as a reader in the United States sees them, whatever
    // the machine that renders them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    stashwell::FakeWorkspace workspace;
    useApplicationIcons(workspace);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: stashwell-screenshots OUTPUT-FOLDER [STATE...]\n");
        return 2;
    }
    QDir folder(arguments.first());
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "could not make %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QStringList wanted = arguments.mid(1);
    bool ok = true;
    for (const screenshots::PaletteState& state : screenshots::paletteStates() + screenshots::markupStates() +
                                                      screenshots::calendarStates() +
                                                      screenshots::onboardingStates()) {
        if (!wanted.isEmpty() && !wanted.contains(state.name)) continue;
        for (bool dark : {false, true}) ok = render(state, dark, folder) && ok;
    }
    for (const screenshots::SettingsScreen& screen : screenshots::settingsScreens()) {
        if (!wanted.isEmpty() && !wanted.contains(screen.name)) continue;
        for (bool dark : {false, true}) ok = render(screen, dark, folder) && ok;
    }
    for (const screenshots::Picture& picture : screenshots::markupPictures() + screenshots::guidePictures()) {
        if (!wanted.isEmpty() && !wanted.contains(picture.name)) continue;
        const QString path = folder.filePath(picture.name + QStringLiteral(".png"));
        const bool saved = picture.render().save(path, "PNG");
        std::printf("%s\n", qPrintable(path));
        ok = saved && ok;
    }
    if (wanted.isEmpty() || wanted.contains(QStringLiteral("calendar-settings")))
        ok = screenshots::renderCalendarSettings(folder) && ok;
    return ok ? 0 : 1;
}
