#pragma once
// The colour sampler: a window over all screens that shows a still picture
// of them, with a magnifying loupe at the pointer that shows the pixels
// around it and the colour under it. A click picks that colour; Escape
// cancels. Keyboard and pointer are held while it shows, so nothing below
// reacts. It reports once, then hides.
#include <QColor>
#include <QPoint>
#include <QWidget>

#include <optional>

#include "platform/ScreenGrabber.h"

namespace stashwell {

class ColorSamplerOverlay : public QWidget {
    Q_OBJECT

public:
    // The loupe shows (2 × loupeRadius + 1)² pixels, each loupeZoom wide.
    static constexpr int loupeRadius = 7;
    static constexpr int loupeZoom = 9;

    explicit ColorSamplerOverlay(ScreenGrab grab, QWidget* parent = nullptr);
    ~ColorSamplerOverlay() override;

    // Shows the window over the screens and takes keyboard and pointer.
    // False when either is held by another program: Escape could not
    // cancel then, nor a click pick.
    bool open();
    // The colour of the screen's pixel at a point of the window; none
    // outside the picture.
    std::optional<QColor> colorAt(QPoint point) const;

signals:
    // Exactly one of the two, once.
    void sampled(const QColor& color);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool holdsInput();
    QPoint pixelAt(QPoint point) const;
    void finish(const std::optional<QColor>& color);
    void paintLoupe(QPainter& painter);

    ScreenGrab grab_;
    QPoint pointer_;
    bool finished_ = false;
};

}  // namespace stashwell
