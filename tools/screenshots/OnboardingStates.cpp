#include "OnboardingStates.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include "foundation/PreferenceKeys.h"
#include "support/qt/PaletteFixture.h"
#include "views/kit/Theme.h"
#include "views/markup/MarkupGuide.h"
#include "views/panel/GlassPanel.h"
#include "views/settings/GuidePage.h"

namespace screenshots {

using palettetest::PaletteFixture;

namespace {

void tourAt(PaletteFixture& f, int step, bool pastingAllowed = true) {
    f.desktop.trusted = pastingAllowed;
    f.prefs.set(stashwell::pref::screenshotSetupDismissed, true);
    f.show();
    f.model().showOnboarding();
    f.model().onboarding().setStep(step);
}

// The video's poster, as the service would send it: a title card.
QString posterFolder() {
    static QTemporaryDir folder;
    static const bool written = [] {
        QImage poster(1280, 720, QImage::Format_RGB32);
        QPainter painter(&poster);
        QLinearGradient sky(0, 0, 1280, 720);
        sky.setColorAt(0, QColor(0x1f, 0x2a, 0x6b));
        sky.setColorAt(1, QColor(0x3b, 0x5b, 0xdb));
        painter.fillRect(poster.rect(), sky);
        painter.setPen(Qt::white);
        QFont title = stashwell::Theme::font(64, QFont::DemiBold);
        title.setPixelSize(72);
        painter.setFont(title);
        painter.drawText(QRect(0, 220, 1280, 120), Qt::AlignCenter,
                         QStringLiteral("Stashwell in one minute"));
        QFont line = stashwell::Theme::font(28);
        line.setPixelSize(34);
        painter.setFont(line);
        painter.drawText(QRect(0, 360, 1280, 60), Qt::AlignCenter,
                         QStringLiteral("Copy, find, paste: double-tap Ctrl"));
        painter.end();
        return poster.save(folder.filePath(QStringLiteral("how-to-poster.jpg")), "JPEG");
    }();
    return written ? folder.path() : QString();
}

// The settings panel's body around the guide page: the sidebar's room on
// the left, the page on the right, scrolled down by `scrolled` points.
QImage guideInPanel(bool dark, int scrolled) {
    PaletteFixture fixture;
    stashwell::GlassPanel panel(dark, true);
    // Built inside the panel, so that it takes the panel's appearance.
    auto* body = new QWidget(&panel);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(191, 55, 0, 0);
    auto* page =
        new stashwell::GuidePage([](QWidget* parent) { return new stashwell::MarkupGuide(4, parent); }, body);
    row->addWidget(page);
    panel.setContent(body);
    panel.show();
    QCoreApplication::processEvents();
    if (auto* scroll = page->findChild<QScrollArea*>()) scroll->verticalScrollBar()->setValue(scrolled);
    QCoreApplication::processEvents();
    return panel.grab().toImage();
}

}  // namespace

QList<PaletteState> onboardingStates() {
    QList<PaletteState> states;
    for (int step = 0; step <= stashwell::OnboardingTour::lastStep; ++step)
        states.append(
            {QStringLiteral("onboarding-%1").arg(step), [step](PaletteFixture& f) { tourAt(f, step); }});
    states.append({"onboarding-1-not-allowed", [](PaletteFixture& f) { tourAt(f, 1, false); }});
    states.append({"video-poster", [](PaletteFixture& f) {
                       const QString folder = posterFolder();
                       // The poster comes from the service; with no video
                       // to play, the screen shows it as a build without a
                       // player does.
                       f.model().onboarding().setServiceAddress([folder](const QString& path) {
                           return path.endsWith(QStringLiteral(".jpg"))
                                      ? QUrl::fromLocalFile(folder + QStringLiteral("/") +
                                                            path.section('/', -1))
                                      : QUrl();
                       });
                       tourAt(f, 0);
                       f.model().showVideo();
                   }});
    return states;
}

QList<Picture> guidePictures() {
    return {
        {"guide-light", [] { return guideInPanel(false, 0); }},
        {"guide-dark", [] { return guideInPanel(true, 0); }},
        {"guide-table-light", [] { return guideInPanel(false, 900); }},
        {"guide-table-dark", [] { return guideInPanel(true, 900); }},
    };
}

}  // namespace screenshots
