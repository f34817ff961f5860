#pragma once
// A 1 pt line in the theme's hairline colour, across a box or between parts.
#include <QWidget>

namespace stashwell {

class HairlineRule : public QWidget {
    Q_OBJECT

public:
    explicit HairlineRule(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace stashwell
