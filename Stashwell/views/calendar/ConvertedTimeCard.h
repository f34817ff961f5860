#pragma once
// One zone of the time converter: the city with its badge, the time in large
// digits and the zone's label with the day note. The local card is tinted
// with the accent, the zone the time was typed in is ringed in yellow. A
// click copies the card's time.
#include <QWidget>

#include "calendar/ConvertedTime.h"

class QLabel;

namespace stashwell {

class ConvertedTimeCard : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 10;
    static constexpr double borderWidth = 1.5;

    // `badge` is "now", "typed" or empty; `copyText` is what a click copies.
    ConvertedTimeCard(const ConvertedTime& card, const QString& badge, QString copyText,
                      QWidget* parent = nullptr);

    const ConvertedTime& card() const { return card_; }
    const QString& copyText() const { return copyText_; }

signals:
    void copyRequested(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool hits(const QPointF& point) const;

    ConvertedTime card_;
    QString copyText_;
    bool pressed_ = false;
};

}  // namespace stashwell
