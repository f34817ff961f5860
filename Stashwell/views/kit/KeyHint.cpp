#include "views/kit/KeyHint.h"

#include <QFontMetrics>
#include <QPainter>

#include "foundation/KeyCaps.h"
#include "views/kit/Theme.h"

namespace stashwell {

QString keyHintText(const QStringList& keys) { return keycap::text(keys); }

QString tooltipWithShortcut(const QString& text, const QStringList& keys) {
    return text + QStringLiteral(" (") + keyHintText(keys) + QLatin1Char(')');
}

KeyHint::KeyHint(QStringList keys, bool onAccent, QWidget* parent)
    : QWidget(parent), keys_(std::move(keys)), onAccent_(onAccent) {
    // Decorative: the label beside the hint carries its meaning.
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KeyHint::setKeys(QStringList keys) {
    if (keys == keys_) return;
    keys_ = std::move(keys);
    updateGeometry();
    update();
}

void KeyHint::setOnAccent(bool onAccent) {
    if (onAccent == onAccent_) return;
    onAccent_ = onAccent;
    update();
}

QFont KeyHint::font() { return Theme::font(12); }

QColor KeyHint::color(const Theme& theme, bool onAccent) {
    if (!onAccent) return theme.tertiary();
    QColor white(Qt::white);
    white.setAlphaF(0.85);
    return white;
}

int KeyHint::width(const QStringList& keys) {
    return QFontMetrics(font()).horizontalAdvance(keyHintText(keys));
}

QSize KeyHint::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

void KeyHint::paint(QPainter& painter, const QRect& rect, const QStringList& keys, bool onAccent,
                    const Theme& theme, Qt::Alignment alignment) {
    painter.save();
    painter.setFont(font());
    painter.setPen(color(theme, onAccent));
    painter.drawText(rect, int(alignment), keyHintText(keys));
    painter.restore();
}

void KeyHint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), keys_, onAccent_, Theme::of(*this));
}

}  // namespace stashwell
