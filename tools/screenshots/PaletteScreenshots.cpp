// Renders the palette in every state of PanelStates.cpp, in the panel at its
// real size and in both appearances, and the pictures drawn on their own
// (the markup guide and samples, the guide page), to PNG files:
//   stashwell-screenshots OUTPUT-FOLDER [STATE-NAME...]
// Run it with QT_QPA_PLATFORM=offscreen (scripts/screenshots.sh does).
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <cstdio>

#include "MarkupStates.h"
#include "OnboardingStates.h"
#include "PaletteStates.h"
#include "PanelStates.h"
#include "platform/fake/FakeWorkspace.h"
#include "views/panel/GlassPanel.h"

namespace {

bool save(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The panel, with the menus open over it where they show.
QImage withPopups(QWidget& panel) {
    QImage image = panel.grab().toImage();
    QPainter painter(&image);
    for (QWidget* popup : screenshots::shownPopups())
        painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - panel.mapToGlobal(QPoint(0, 0)), popup->grab());
    return image;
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
    screenshots::useIconWorkspace(&workspace);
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
    for (const screenshots::PanelState& state : screenshots::panelStates()) {
        if (!wanted.isEmpty() && !wanted.contains(state.name)) continue;
        for (bool dark : {false, true}) {
            const auto shown = state.show({dark});
            const QString path = folder.filePath(
                state.name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
            ok = save(withPopups(shown->panel()), path) && ok;
        }
    }
    for (const screenshots::Picture& picture : screenshots::markupPictures() + screenshots::guidePictures()) {
        if (!wanted.isEmpty() && !wanted.contains(picture.name)) continue;
        ok = save(picture.render(), folder.filePath(picture.name + QStringLiteral(".png"))) && ok;
    }
    return ok ? 0 : 1;
}
