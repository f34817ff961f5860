#pragma once
// The screenshots of the welcome tour: each page, and the permission page
// before pasting is allowed.
#include <QList>

#include "PaletteStates.h"

namespace screenshots {

QList<PaletteState> onboardingStates();

}  // namespace screenshots
