#include "views/kit/ClampedText.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace stashwell {

QString clampedText(const QString& text, const QFont& font, double width, int maxLines) {
    if (width <= 0 || maxLines <= 0) return text;
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QString result = text;
    for (int line = 0; line < maxLines; ++line) {
        QTextLine textLine = layout.createLine();
        if (!textLine.isValid()) break;
        textLine.setLineWidth(width);
        if (line == maxLines - 1 && textLine.textStart() + textLine.textLength() < flat.size()) {
            // The lines before wrap as they did here; the rest is elided to
            // the width of one line.
            QString rest = flat.mid(textLine.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            result =
                text.left(textLine.textStart()) + QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
        }
    }
    layout.endLayout();
    return result;
}

}  // namespace stashwell
