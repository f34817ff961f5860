/*
 * Keeps a row of four small labels in step with the tracker's total. The tracker's changed signal
 * and palette changes both end in refresh, which shows or hides the row, hands the total to
 * countTo and then renews colours, tooltip and accessible name. countTo either sets the number at
 * once or runs an animation, and both ways go through showSeconds, the one place that writes the
 * duration's text. The seconds on show and the seconds aimed at are held apart, so a count can be
 * redirected halfway.
 */
#include "views/footer/TimeSavedLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>
#include <QtMath>

#include "platform/Symbols.h"
#include "services/TimeSavedTracker.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

constexpr int boltSide = 9;
constexpr double dotSide = 2.5;

// The dot between the footer's hints and the label: a drawn one, as a
// dot of the caption's type is a pixel or two too faint to see.
QPixmap separatorDot(const QColor& colour, qreal ratio) {
    // Device pixels, rounded up so the dot is not cut off: 2.5 becomes 3 at ratio 1 and 5 at ratio
    // 2. With the ratio set before the painter opens, the ellipse below can be given in logical
    // units.
    QPixmap dot(QSize(qCeil(dotSide * ratio), qCeil(dotSide * ratio)));
    dot.setDevicePixelRatio(ratio);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, dotSide, dotSide));
    return dot;
}

}  // namespace

TimeSavedLabel::TimeSavedLabel(TimeSavedTracker& tracker, QWidget* parent)
    : QWidget(parent),
      tracker_(tracker),
      dot_(new QLabel(this)),
      bolt_(new QLabel(this)),
      duration_(new QLabel(this)),
      saved_(new QLabel(QStringLiteral("saved"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (QLabel* label : {dot_, bolt_, duration_, saved_}) {
        label->setFont(Theme::captionFont());
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    duration_->setFont(Theme::captionBoldFont());
    bolt_->setFixedSize(boltSide, boltSide);
    // One element for assistive tools: the label says it all.
    for (QLabel* label : {dot_, bolt_, duration_, saved_}) label->setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&tracker, &TimeSavedTracker::changed, this, &TimeSavedLabel::refresh);
    // The first total is shown as it is, not counted to.
    const int count = countMilliseconds_;
    // A length of zero sends countTo down its immediate branch; the real length is put back once
    // refresh is done.
    countMilliseconds_ = 0;
    refresh();
    countMilliseconds_ = count;
}

std::optional<QString> TimeSavedLabel::duration() const { return durationText(tracker_.totalSeconds()); }

QString TimeSavedLabel::durationShown() const {
    // isHidden reads the label's own flag, set by refresh, so the answer does not depend on the
    // window being on screen.
    return duration_->isHidden() ? QString() : duration_->text();
}

bool TimeSavedLabel::isCounting() const {
    return counter_ && counter_->state() == QAbstractAnimation::Running;
}

void TimeSavedLabel::countTo(double seconds) {
    // refresh also runs on a palette change, with the total unchanged. Without this return, a
    // count under way would start over with its full length.
    if (seconds == targetSeconds_ && (isCounting() || seconds == shownSeconds_)) return;
    targetSeconds_ = seconds;
    // Stopped before either branch below, as a further step of the old count would overwrite the
    // new number.
    if (counter_) counter_->stop();
    // Only a duration already on show counts; one that appears or goes does
    // so at once.
    if (countMilliseconds_ <= 0 || !durationText(shownSeconds_) || !durationText(seconds)) {
        showSeconds(seconds);
        return;
    }
    if (!counter_) {
        counter_ = new QVariantAnimation(this);
        counter_->setEasingCurve(QEasingCurve::OutCubic);
        connect(counter_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { showSeconds(value.toDouble()); });
    }
    counter_->setDuration(countMilliseconds_);
    // Starts from the number visible now: if a count from 600 to 1200 is at 900 when the total
    // becomes 1800, the next one runs from 900 to 1800.
    counter_->setStartValue(shownSeconds_);
    counter_->setEndValue(seconds);
    counter_->start();
}

void TimeSavedLabel::showSeconds(double seconds) {
    shownSeconds_ = seconds;
    duration_->setText(durationText(seconds).value_or(QString()));
    // The text's width may change with each step, so the layout has to ask for the size again.
    updateGeometry();
}

void TimeSavedLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) refresh();
}

void TimeSavedLabel::refresh() {
    const std::optional<QString> text = duration();
    for (QLabel* label : {dot_, bolt_, duration_, saved_}) label->setVisible(text.has_value());
    // Runs even when the row is hidden, so shownSeconds_ follows a total too small to show and the
    // next one that can be shown appears at once.
    countTo(tracker_.totalSeconds());
    if (!text) {
        setToolTip(QString());
        setAccessibleName(QString());
        updateGeometry();
        return;
    }
    const Theme& theme = Theme::of(*this);
    dot_->setPixmap(separatorDot(theme.secondary(), devicePixelRatioF()));
    setTextColor(*saved_, theme.secondary());
    setTextColor(*duration_, theme.primary());
    bolt_->setPixmap(symbols::icon(QStringLiteral("bolt.fill"), theme.green())
                         .pixmap(QSize(boltSide, boltSide), devicePixelRatioF()));
    setToolTip(tracker_.summaryText());
    // Names the total rather than the number on show, so assistive tools get the end value during
    // a count.
    setAccessibleName(QStringLiteral("About ") + *text + QStringLiteral(" saved"));
    updateGeometry();
}

}  // namespace stashwell
