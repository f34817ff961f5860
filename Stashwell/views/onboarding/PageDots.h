#pragma once
// Where the reader is in a series of pages: one dot per page, the current
// one a wide capsule in the accent colour, read out as "Step 2 of 9".
#include <QWidget>

namespace stashwell {

class PageDots : public QWidget {
    Q_OBJECT

public:
    static constexpr int dotSide = 7;
    static constexpr int currentWidth = 18;
    static constexpr int spacing = 6;

    PageDots(int count, int current, QWidget* parent = nullptr);

    int current() const { return current_; }
    void setCurrent(int current);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The dot of each page, left to right.
    QList<QRectF> dots() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    int count_;
    int current_;
};

}  // namespace stashwell
