/*
 * Measures and paints a capsule with an optional application icon, the application's name and a
 * drawn key cap. setCompletion stores what to show, then asks for a new layout and a repaint.
 * sizeHint and paintEvent step through the same insets, widths and gaps and each look the icon up
 * again, so a change to the spacing of one has to be made in the other.
 */
#include "views/header/AppCompletionHint.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

#include "palette/AppIcons.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {
const QString keyText = QStringLiteral("tab");
}  // namespace

AppCompletionHint::AppCompletionHint(AppIcons& icons, QWidget* parent) : QWidget(parent), icons_(icons) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AppCompletionHint::setCompletion(const AppCompletion& completion) {
    // Stored before updateGeometry, since sizeHint measures the stored name and looks up the
    // stored bundle ID.
    completion_ = completion;
    setToolTip(tooltip(completion));
    setAccessibleName(tooltip(completion));
    updateGeometry();
    update();
}

QString AppCompletionHint::tooltip(const AppCompletion& completion) {
    return QStringLiteral("Press Tab to filter by ") + completion.name;
}

bool AppCompletionHint::showsIcon() const { return icons_.forBundleID(completion_.bundleID).has_value(); }

QFont AppCompletionHint::nameFont() { return Theme::font(12); }
QFont AppCompletionHint::keyFont() { return Theme::font(9.5, QFont::DemiBold); }

QSize AppCompletionHint::keyCapSize() {
    const QFontMetrics metrics(keyFont());
    // Leaves 4 pixels on either side of the word and 1 above and below, as paintEvent centres it
    // in the cap.
    return {metrics.horizontalAdvance(keyText) + 8, metrics.height() + 2};
}

QSize AppCompletionHint::sizeHint() const {
    const QFontMetrics metrics(nameFont());
    // With a name 60 wide and a cap 24 wide this gives 16 + 60 + 5 + 24 = 105; an icon adds its 14
    // and another gap of 5, making 124.
    int width =
        2 * horizontalInset + metrics.horizontalAdvance(completion_.name) + spacing + keyCapSize().width();
    if (showsIcon()) width += iconSide + spacing;
    // The tallest part decides the height, and the icon counts only when there is one: a name 15
    // high, a cap 13 high and an icon of 14 give 15, plus 8 of inset.
    const int content = std::max({metrics.height(), keyCapSize().height(), showsIcon() ? iconSide : 0});
    return {width, content + 2 * verticalInset};
}

bool AppCompletionHint::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The name comes from the history: shown as plain text.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           Qt::convertFromPlainText(toolTip(), Qt::WhiteSpaceNormal), this);
        // Handled here, so the base class does not show the tooltip a second time in its own way,
        // where text that looks like markup could be rendered as such.
        return true;
    }
    return QWidget::event(event);
}

void AppCompletionHint::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // A dashed capsule stroked along its inner edge.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPen dashed(theme.primaryAt(0.14), 1);
    // Dash lengths are multiples of the pen's width, which is 1 here: 3 pixels drawn, 2 left open.
    dashed.setDashPattern({3, 2});
    painter.setPen(dashed);
    // The pen is centred on the path, so the half pixel taken off each side keeps the whole stroke
    // inside the widget.
    painter.drawRoundedRect(outline, outline.height() / 2, outline.height() / 2);

    double x = horizontalInset;
    if (const std::optional<QPixmap> icon = icons_.forBundleID(completion_.bundleID)) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(x, (height() - iconSide) / 2.0, iconSide, iconSide), *icon,
                           QRectF(icon->rect()));
        // Moves on only when an icon was drawn, so the name starts at the inset when there is
        // none, as sizeHint reckons.
        x += iconSide + spacing;
    }
    const QFontMetrics metrics(nameFont());
    const int nameWidth = metrics.horizontalAdvance(completion_.name);
    painter.setFont(nameFont());
    painter.setPen(theme.secondary());
    painter.drawText(QRectF(x, 0, nameWidth, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     completion_.name);
    x += nameWidth + spacing;

    const QSize cap = keyCapSize();
    const QRectF capRect(x, (height() - cap.height()) / 2.0, cap.width(), cap.height());
    QPainterPath capShape;
    capShape.addRoundedRect(capRect, 3, 3);
    painter.fillPath(capShape, theme.primaryAt(0.08));
    painter.setFont(keyFont());
    // Drawn with the secondary pen set for the name, which fillPath leaves as it was.
    painter.drawText(capRect, Qt::AlignCenter, keyText);
}

}  // namespace stashwell
