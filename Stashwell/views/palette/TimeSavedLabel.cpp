#include "views/palette/TimeSavedLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "platform/Symbols.h"
#include "services/TimeSavedTracker.h"
#include "views/palette/TextColor.h"
#include "views/palette/Theme.h"

namespace stashwell {

namespace {

constexpr int boltSide = 9;

}  // namespace

TimeSavedLabel::TimeSavedLabel(TimeSavedTracker& tracker, QWidget* parent)
    : QWidget(parent),
      tracker_(tracker),
      dot_(new QLabel(QStringLiteral("·"), this)),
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
    refresh();
}

std::optional<QString> TimeSavedLabel::duration() const { return durationText(tracker_.totalSeconds()); }

QString TimeSavedLabel::durationShown() const {
    return duration_->isHidden() ? QString() : duration_->text();
}

void TimeSavedLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) refresh();
}

void TimeSavedLabel::refresh() {
    const std::optional<QString> text = duration();
    for (QLabel* label : {dot_, bolt_, duration_, saved_}) label->setVisible(text.has_value());
    if (!text) {
        setToolTip(QString());
        setAccessibleName(QString());
        updateGeometry();
        return;
    }
    const Theme& theme = Theme::of(*this);
    setTextColor(*dot_, theme.secondary());
    setTextColor(*saved_, theme.secondary());
    setTextColor(*duration_, theme.primary());
    bolt_->setPixmap(symbols::icon(QStringLiteral("bolt.fill"), theme.green())
                         .pixmap(QSize(boltSide, boltSide), devicePixelRatioF()));
    duration_->setText(*text);
    setToolTip(tracker_.summaryText());
    setAccessibleName(QStringLiteral("About ") + *text + QStringLiteral(" saved"));
    updateGeometry();
}

}  // namespace stashwell
