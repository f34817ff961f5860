#include "OnboardingStates.h"

#include "foundation/PreferenceKeys.h"
#include "support/qt/PaletteFixture.h"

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

}  // namespace

QList<PaletteState> onboardingStates() {
    QList<PaletteState> states;
    for (int step = 0; step <= stashwell::OnboardingTour::lastStep; ++step)
        states.append(
            {QStringLiteral("onboarding-%1").arg(step), [step](PaletteFixture& f) { tourAt(f, step); }});
    states.append({"onboarding-1-not-allowed", [](PaletteFixture& f) { tourAt(f, 1, false); }});
    return states;
}

}  // namespace screenshots
