#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "foundation/PreferenceKeys.h"
#include "support/qt/ContrastRatio.h"
#include "support/qt/PaletteFixture.h"
#include "support/qt/SettingsRig.h"
#include "views/header/PaletteHeader.h"
#include "views/panel/GlassPanel.h"
#include "views/panel/PaletteColumn.h"
#include "views/panel/PaletteView.h"
#include "views/settings/SettingsPanel.h"

namespace stashwell {
namespace {

using palettetest::PaletteFixture;

void settle() {
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
}

// The panel as a person sees it, without the caret, which blinks, and with
// any busy indicator (a page measuring its figures on a worker) drawn still:
// it moves with the clock, so two drawings would differ by when they were
// made.
QImage drawn(GlassPanel& panel) {
    QList<QProgressBar*> busy;
    for (QProgressBar* bar : panel.findChildren<QProgressBar*>())
        if (bar->minimum() == bar->maximum()) busy.append(bar);
    for (QProgressBar* bar : busy) bar->setRange(0, 1);
    const auto restore = qScopeGuard([&] {
        for (QProgressBar* bar : busy) bar->setRange(0, 0);
    });
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    return panel.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels of two pictures of the same size that differ by more than rounding.
int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 8 || std::abs(p.green() - q.green()) > 8 ||
                std::abs(p.blue() - q.blue()) > 8)
                ++count;
        }
    return count;
}

// The palette shown in the appearance `dark` from the start.
QImage builtIn(PaletteModel& model, const PaletteViewServices& services, bool dark) {
    GlassPanel fresh(dark, false);
    auto* view = new PaletteView(model, services, &fresh);
    view->setCardFadeMilliseconds(0);
    fresh.setContent(view);
    fresh.show();
    settle();
    return drawn(fresh);
}

// The palette shown in the other appearance, then switched in place to
// `toDark`; `look` sees the panel once switched, before it is drawn.
QImage switchedInPlace(PaletteModel& model, const PaletteViewServices& services, bool toDark,
                       const std::function<void(GlassPanel&)>& look = {}) {
    GlassPanel panel(!toDark, false);
    auto* view = new PaletteView(model, services, &panel);
    view->setCardFadeMilliseconds(0);
    panel.setContent(view);
    panel.show();
    settle();
    panel.setDark(toDark);
    settle();
    EXPECT_EQ(panel.isDark(), toDark);
    if (look) look(panel);
    return drawn(panel);
}

// A symbol left in the old colours differs by about 120 pixels.
void expectAlike(const QImage& switched, const QImage& built, const QString& name) {
    const int differing = differingPixels(switched, built);
    EXPECT_LE(differing, 10);
    if (differing > 10) {
        switched.save(QStringLiteral("/tmp/%1-switched.png").arg(name));
        built.save(QStringLiteral("/tmp/%1-built.png").arg(name));
    }
}

// A panel whose appearance changed in place draws every state as a panel
// built in that appearance does: nothing keeps the old colours, nothing is
// left half laid out.
TEST(PaletteAppearanceTest, APanelSwitchedInPlaceDrawsLikeOneBuiltInThatAppearance) {
    struct Case {
        const char* name;
        std::function<void(PaletteFixture&)> arrange;
    };
    const Case cases[] = {
        {"empty history", [](PaletteFixture&) {}},
        {"items",
         [](PaletteFixture& f) {
             f.addText("QUICKPASTE");
             f.addText("second", 1);
             f.model().search().reload(true);
         }},
        {"no match",
         [](PaletteFixture& f) {
             f.addText("one");
             f.model().search().setQuery("zzz");
         }},
        {"saved scope", [](PaletteFixture& f) { f.model().search().setScope(PaletteScope::saved); }},
        {"reminders scope", [](PaletteFixture& f) { f.model().search().setScope(PaletteScope::reminders); }},
        {"actions card",
         [](PaletteFixture& f) {
             f.addText("one");
             f.model().search().reload(true);
             f.model().actionsCard().open();
         }},
        {"onboarding", [](PaletteFixture& f) { f.model().showOnboarding(); }},
    };
    for (const bool toDark : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (toDark ? " → dark" : " → light"));
            PaletteFixture f;
            c.arrange(f);
            const QImage switched = switchedInPlace(f.model(), f.viewServices(), toDark);
            expectAlike(switched, builtIn(f.model(), f.viewServices(), toDark), QStringLiteral("appearance"));
        }
    }
}

// The symbol on a button stands out from what is behind it (the button's
// corner, clear of the symbol) as a symbol must: 3 or more, over the
// pixels of a stroke.
int symbolPixelsStandingOut(QWidget& button) {
    const QImage shown = button.grab().toImage();
    return testsupport::pixelsStandingOut(shown, shown.pixelColor(1, 1), 3.0);
}

// Switching the appearance with Settings open: every page draws as one
// built in the new appearance, the symbols drawn once included (the back
// arrow, the time zones' remove buttons), and those stand out from their
// background in both directions.
TEST(PaletteAppearanceTest, SettingsSwitchedInPlaceDrawLikeSettingsBuiltInThatAppearance) {
    struct Case {
        SettingsSection section;
        std::function<void(palettetest::SettingsRig&)> arrange = [](palettetest::SettingsRig&) {};
    };
    const Case cases[] = {
        {SettingsSection::general,
         [](palettetest::SettingsRig& rig) {
             rig.palette.prefs.set(pref::converterZones, QStringList{"America/New_York", "Asia/Tokyo"});
         }},
        {SettingsSection::clipboard},
        {SettingsSection::screenshots},
        {SettingsSection::calendar,
         [](palettetest::SettingsRig& rig) {
             rig.palette.calendar.setAccounts({"ann@example.org"});
             rig.palette.calendar.setNeedsReconnect({"ann@example.org"});
         }},
        {SettingsSection::privacy},
        {SettingsSection::guide},
        {SettingsSection::about},
    };
    for (const bool toDark : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(rawValue(c.section).toStdString() + (toDark ? " → dark" : " → light"));
            palettetest::SettingsRig rig;
            // Both drawings show one measurement: the disk's free space moves
            // with the other programs' writes between them.
            rig.measureUsage = [](const QString&, const QString&) {
                return DataUsage{48'000'000, 31'000'000,      16'000'000,
                                 1'000'000,  120'000'000'000, 500'000'000'000};
            };
            c.arrange(rig);
            rig.model().openSettings(c.section);
            const QImage switched =
                switchedInPlace(rig.model(), rig.viewServices(), toDark, [](GlassPanel& panel) {
                    auto* settings = panel.findChild<SettingsPanel*>();
                    ASSERT_TRUE(settings);
                    EXPECT_GE(symbolPixelsStandingOut(*settings->backButton()), 10) << "the back arrow";
                    for (auto* remove : settings->findChildren<QToolButton*>(QStringLiteral("removeZone")))
                        EXPECT_GE(symbolPixelsStandingOut(*remove), 10) << "a time zone's remove button";
                });
            expectAlike(switched, builtIn(rig.model(), rig.viewServices(), toDark),
                        QStringLiteral("settings-appearance"));
        }
    }
}

}  // namespace
}  // namespace stashwell
