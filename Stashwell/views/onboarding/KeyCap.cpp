#include "views/onboarding/KeyCap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {
QFont capFont() { return Theme::font(18, QFont::Medium); }
}  // namespace

KeyCap::KeyCap(QString key, QWidget* parent) : QWidget(parent), key_(std::move(key)) {
    setAccessibleName(key_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KeyCap::sizeHint() const {
    const int padding = key_.size() >= 2 ? widePadding : 0;
    const int text = QFontMetrics(capFont()).horizontalAdvance(key_);
    return {std::max(minimumSide, text + 2 * padding), minimumSide};
}

void KeyCap::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF cap = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(theme.primaryAt(0.12), 1));
    painter.setBrush(theme.primaryAt(0.08));
    painter.drawRoundedRect(cap, 9, 9);
    painter.setFont(capFont());
    painter.setPen(theme.primary());
    painter.drawText(rect(), Qt::AlignCenter, key_);
}

QWidget* makeKeyRow(const QList<KeyRowEntry>& entries, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    QStringList spoken;
    for (const KeyRowEntry& entry : entries) {
        spoken << entry.text;
        if (!entry.isLabel) {
            layout->addWidget(new KeyCap(entry.text, row), 0, Qt::AlignVCenter);
            continue;
        }
        auto* label = new QLabel(entry.text, row);
        label->setTextFormat(Qt::PlainText);
        label->setFont(Theme::font(13));
        setTextColor(*label, Theme::of(*row).secondary());
        layout->addWidget(label, 0, Qt::AlignVCenter);
        if (entry.gapAfter > 0) layout->addSpacing(entry.gapAfter);
    }
    row->setAccessibleName(spoken.join(QLatin1Char(' ')));
    row->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return row;
}

}  // namespace stashwell
