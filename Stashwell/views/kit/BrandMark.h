#pragma once
// The application's own icon, drawn a quarter larger than its nominal size
// (a mark of 16 fills a 20 × 20 frame).
#include <QWidget>

namespace stashwell {

class BrandMark : public QWidget {
    Q_OBJECT

public:
    explicit BrandMark(double size, QWidget* parent = nullptr);

    static double frameSide(double size) { return 1.25 * size; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
};

}  // namespace stashwell
