#pragma once
// The invisible area behind the palette's blank bars (header, chips,
// footer, the video screen's title bar) by which the user moves the
// frameless panel: a drag moves the window and reports its new origin once,
// when the button is let go; a double click asks for the default place.
// The cursor over it is the open hand. Whoever builds a view with a handle
// connects its signals to the shell (PaletteView::connectDragHandle).
#include <QPoint>
#include <QWidget>

namespace stashwell {

class WindowDragHandle : public QWidget {
    Q_OBJECT

public:
    explicit WindowDragHandle(QWidget* parent = nullptr);

signals:
    // A drag moved the window; its new top-left corner in screen coordinates.
    void moved(QPoint origin);
    void resetRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
    QPoint pressPoint_;    // global position of the press
    QPoint windowOrigin_;  // the window's origin at the press
    QPoint target_;        // where the drag last asked the window to go
};

}  // namespace stashwell
