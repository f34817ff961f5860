#include "views/kit/SegmentedPicker.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "platform/Symbols.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

constexpr double trackRadius = 6;
constexpr double knobRadius = 5;
constexpr int symbolGap = 4;

// One segment: its title, on the raised knob while selected.
class Segment final : public QAbstractButton {
public:
    Segment(const QString& title, QString symbol, QWidget* parent)
        : QAbstractButton(parent), symbol_(std::move(symbol)) {
        setFont(SegmentedPicker::font());
        setText(title);
        setAccessibleName(title);
        // Checked stands for the selection that assistive tools announce.
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        return {contentWidth() + 2 * SegmentedPicker::segmentPadding,
                SegmentedPicker::pickerHeight - 2 * SegmentedPicker::inset};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = Theme::of(*this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            QPainterPath knob;
            const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            knob.addRoundedRect(bounds, knobRadius, knobRadius);
            QColor shadow(0, 0, 0, theme.isDark() ? 60 : 30);
            painter.fillPath(knob.translated(0, 0.5), shadow);
            painter.fillPath(knob, theme.isDark() ? theme.primaryAt(0.22) : QColor(Qt::white));
        }
        const QColor ink = isChecked() || isDown() ? theme.primary() : theme.primaryAt(0.7);
        painter.setFont(font());
        painter.setPen(ink);
        if (symbol_.isEmpty()) {
            painter.drawText(rect(), Qt::AlignCenter, text());
            return;
        }
        const double left = (width() - contentWidth()) / 2.0;
        const double glyph = symbolSide();
        symbols::paint(painter, QRectF(left, (height() - glyph) / 2.0, glyph, glyph), symbol_, ink);
        painter.drawText(QRectF(left + glyph + symbolGap, 0, width(), height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    int symbolSide() const { return fontMetrics().ascent(); }
    int contentWidth() const {
        const int title = fontMetrics().horizontalAdvance(text());
        return symbol_.isEmpty() ? title : symbolSide() + symbolGap + title;
    }

    QString symbol_;
};

}  // namespace

QFont SegmentedPicker::font() { return Theme::font(11.5, QFont::Medium); }

SegmentedPicker::SegmentedPicker(const QStringList& titles, QWidget* parent)
    : SegmentedPicker(titles, {}, parent) {}

SegmentedPicker::SegmentedPicker(const QStringList& titles, const QStringList& symbolNames, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(0);
    for (const QString& title : titles) {
        const int index = int(segments_.size());
        auto* segment = new Segment(title, symbolNames.value(index), this);
        connect(segment, &QAbstractButton::clicked, this, [this, index] {
            // The owner's answer decides what stays checked.
            setSelectedIndex(selected_);
            emit segmentChosen(index);
        });
        segments_.append(segment);
        row->addWidget(segment);
    }
    // Laid out at its natural size: it neither stretches nor cuts its titles.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(pickerHeight);
}

void SegmentedPicker::fillWidth() {
    for (QAbstractButton* segment : segments_)
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QAbstractButton* SegmentedPicker::segment(int index) const { return segments_.value(index); }

void SegmentedPicker::setSelectedIndex(std::optional<int> index) {
    if (index && (*index < 0 || *index >= count())) index.reset();
    selected_ = index;
    for (int i = 0; i < count(); ++i) segments_[i]->setChecked(index && *index == i);
    update();
}

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), trackRadius, trackRadius);
    painter.fillPath(track, Theme::of(*this).fieldFill());
}

}  // namespace stashwell
