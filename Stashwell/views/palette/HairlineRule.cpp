#include "views/palette/HairlineRule.h"

#include <QPainter>

#include "views/palette/Theme.h"

namespace stashwell {

HairlineRule::HairlineRule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

void HairlineRule::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Theme::of(*this).hairline()); }

}  // namespace stashwell
