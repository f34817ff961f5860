#pragma once
// The screenshots of the welcome tour (each page, and the permission page
// before pasting is allowed) and the how-to video's screen with its poster.
#include <QList>

#include "PaletteStates.h"

namespace screenshots {

QList<PaletteState> onboardingStates();

}  // namespace screenshots
