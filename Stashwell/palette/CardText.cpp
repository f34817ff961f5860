#include "palette/CardText.h"

#include "foundation/Publish.h"

namespace stashwell {

void CardText::setText(const QString& text) { publish(*this, text_, text, &CardText::textChanged); }

}  // namespace stashwell
