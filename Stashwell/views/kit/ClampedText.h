#pragma once
// Text cut to a number of wrapped lines, the last one ending in "…" when
// more would follow: for selectable labels that may show only a few lines.
#include <QFont>
#include <QString>

namespace stashwell {

QString clampedText(const QString& text, const QFont& font, double width, int maxLines);

}  // namespace stashwell
