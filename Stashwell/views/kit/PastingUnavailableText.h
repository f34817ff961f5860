#pragma once
// The sentence that says why Stashwell can't paste or open by its keys on
// this display, in this desktop's key names: the palette's banner says it,
// and the tour's pasting page says it in the same words.
#include <QString>

namespace stashwell {

QString pastingUnavailableText();

}  // namespace stashwell
