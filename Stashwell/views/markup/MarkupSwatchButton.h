#pragma once
// The editor's painted choice buttons: a colour's circle, a stroke size's
// bar and a border style's square, each drawn with a ring or a fill when it
// is the current choice.
#include <QAbstractButton>
#include <QColor>

namespace stashwell {

class MarkupSwatchButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Shape { colour, size, borderStyle };

    // `fill` is the swatch's colour; for a size, `barHeight` its bar's height.
    MarkupSwatchButton(Shape shape, QColor fill, double ringOpacity, double barHeight,
                       QWidget* parent = nullptr);

    void setCurrent(bool current);
    bool isCurrent() const { return current_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
    QColor fill_;
    double ringOpacity_;
    double barHeight_;
    bool current_ = false;
};

}  // namespace stashwell
