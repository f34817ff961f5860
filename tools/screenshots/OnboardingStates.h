#pragma once
// The screenshots of the welcome tour (each page, and the permission page
// before pasting is allowed), the how-to video's screen with its poster, and
// the guide page as the settings panel shows it.
#include <QList>

#include "MarkupStates.h"
#include "PaletteStates.h"

namespace screenshots {

QList<PaletteState> onboardingStates();
QList<Picture> guidePictures();

}  // namespace screenshots
