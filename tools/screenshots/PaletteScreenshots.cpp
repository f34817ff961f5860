// Renders the palette's root view, on the panel's own surface, in each state
// of PaletteStates.cpp and in both appearances, to PNG files:
//   stashwell-screenshots OUTPUT-FOLDER [STATE-NAME...]
// Run it with QT_QPA_PLATFORM=offscreen (scripts/screenshots.sh does).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>

#include <cstdio>

#include "MarkupStates.h"
#include "PaletteStates.h"
#include "palette/GlassPanel.h"
#include "support/qt/PaletteFixture.h"
#include "views/palette/PaletteView.h"

namespace {

bool render(const screenshots::PaletteState& state, bool dark, const QDir& folder) {
    palettetest::PaletteFixture fixture;
    state.setUp(fixture);
    fixture.settle();
    stashwell::GlassPanel panel(dark, true);
    panel.setContent(new stashwell::PaletteView(fixture.model(), &panel));
    panel.show();
    QCoreApplication::processEvents();
    const QImage image = panel.grab().toImage();
    const QString path =
        folder.filePath(state.name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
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
    for (const screenshots::PaletteState& state :
         screenshots::paletteStates() + screenshots::markupStates()) {
        if (!wanted.isEmpty() && !wanted.contains(state.name)) continue;
        for (bool dark : {false, true}) ok = render(state, dark, folder) && ok;
    }
    for (const screenshots::Picture& picture : screenshots::markupPictures()) {
        if (!wanted.isEmpty() && !wanted.contains(picture.name)) continue;
        const QString path = folder.filePath(picture.name + QStringLiteral(".png"));
        const bool saved = picture.render().save(path, "PNG");
        std::printf("%s\n", qPrintable(path));
        ok = saved && ok;
    }
    return ok ? 0 : 1;
}
