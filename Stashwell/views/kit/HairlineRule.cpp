#include "views/kit/HairlineRule.h"

#include <QPainter>

#include "views/kit/Theme.h"

namespace stashwell {

HairlineRule::HairlineRule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

void HairlineRule::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Theme::of(*this).hairline()); }

}  // namespace stashwell
