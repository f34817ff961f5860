/*
 * Draws a capsule-shaped button from two flags, blurred and busy, which the owner sets through
 * setState(). A click does not change the flags here; the button reports it as a QAbstractButton
 * and waits for the owner to call setState(). While busy, an endless animation supplies the
 * spinner's angle and asks for a repaint at each step. sizeHint() and paintEvent() add up the same
 * paddings and widths, so a change to one needs the other.
 */
#include "views/detail/SensitiveToggle.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

#include "palette/PaletteShortcuts.h"
#include "platform/Symbols.h"
#include "views/kit/KeyHint.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

constexpr double iconSide = 13;
constexpr double spinnerSide = 10;
constexpr double gap = 5;
constexpr double sidePadding = 8;
constexpr int toggleHeight = 22;

}  // namespace

SensitiveToggle::SensitiveToggle(QWidget* parent)
    : QAbstractButton(parent), spin_(new QVariantAnimation(this)) {
    setFont(Theme::font(11));
    setCursor(Qt::ArrowCursor);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(1000);
    // Runs until setState() stops it; one turn takes a second.
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Gives the new button its text, tooltip and accessible state, which are set nowhere else.
    setState(false, false);
}

// Stores the flags first, since label() and the size hint read them. Calling it again while busy
// does not restart the spin, because starting a running animation does nothing.
void SensitiveToggle::setState(bool blurred, bool busy) {
    blurred_ = blurred;
    busy_ = busy;
    setEnabled(!busy);
    setText(label());
    setToolTip(
        blurred ? tooltipWithShortcut(
                      QStringLiteral("Sensitive info is blurred in what you paste and save. Click to show "
                                     "the original"),
                      keyCaps(PaletteShortcut::blur))
                : tooltipWithShortcut(
                      QStringLiteral("Blur keys, tokens, IDs, emails and phone numbers in this screenshot"),
                      keyCaps(PaletteShortcut::blur)));
    setAccessibleName(QStringLiteral("Sensitive"));
    setAccessibleDescription(blurred ? QStringLiteral("On") : QStringLiteral("Off"));
    if (busy)
        spin_->start();
    else
        spin_->stop();
    // The label and the leading symbol differ in width between the states, so the layout has to
    // ask for the size again.
    updateGeometry();
    update();
}

QString SensitiveToggle::label() const {
    return busy_ ? QStringLiteral("Hiding…") : QStringLiteral("Sensitive");
}

QString SensitiveToggle::symbol() const {
    return blurred_ ? QStringLiteral("eye.slash.fill") : QStringLiteral("eye.slash");
}

QSize SensitiveToggle::sizeHint() const {
    const double lead = busy_ ? spinnerSide : iconSide;
    const double width = sidePadding * 2 + lead + gap + fontMetrics().horizontalAdvance(label());
    // With a label 50 wide, the idle width is 16 + 13 + 5 + 50 = 84, and the busy one 81 for a
    // label of that same width. Fractions round up so that the text is not cut.
    return {int(std::ceil(width)), toggleHeight};
}

void SensitiveToggle::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    const double radius = bounds.height() / 2;
    QColor orange = theme.orange();
    if (blurred_) {
        QColor fill = orange;
        fill.setAlphaF(0.22);
        QPainterPath capsule;
        capsule.addRoundedRect(bounds, radius, radius);
        painter.fillPath(capsule, fill);
        QColor stroke = orange;
        stroke.setAlphaF(0.7);
        painter.setPen(QPen(stroke, 1));
        // Moved in by half the pen's width, so that the 1-wide stroke lies wholly inside the
        // widget.
        painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    } else if (isDown() || underMouse()) {
        QPainterPath capsule;
        capsule.addRoundedRect(bounds, radius, radius);
        painter.fillPath(capsule, theme.primaryAt(isDown() ? 0.12 : 0.06));
    }
    QColor foreground = blurred_ ? orange : theme.primary();
    if (!isEnabled()) foreground.setAlphaF(foreground.alphaF() * 0.5);
    double x = sidePadding;
    if (busy_) {
        const QRectF spinner(x, (bounds.height() - spinnerSide) / 2, spinnerSide, spinnerSide);
        painter.setPen(QPen(foreground, 1.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise. The minus sign makes
        // the spinner turn clockwise: at 90° the start is -1440. The arc spans 270°, leaving a
        // quarter open.
        const int start = int(-spin_->currentValue().toDouble() * 16);
        painter.drawArc(spinner.adjusted(0.75, 0.75, -0.75, -0.75), start, 270 * 16);
        x += spinnerSide + gap;
    } else {
        symbols::paint(painter, QRectF(x, (bounds.height() - iconSide) / 2, iconSide, iconSide), symbol(),
                       foreground);
        x += iconSide + gap;
    }
    painter.setPen(foreground);
    painter.setFont(font());
    painter.drawText(QRectF(x, 0, bounds.width() - x, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     label());
}

}  // namespace stashwell
