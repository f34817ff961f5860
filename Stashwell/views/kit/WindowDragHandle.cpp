#include "views/kit/WindowDragHandle.h"

#include <QMouseEvent>

namespace stashwell {

WindowDragHandle::WindowDragHandle(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(QString());
}

// The handle moves the window itself rather than handing the drag to the
// window manager: then it knows when the drag ends and where the window is,
// with every window manager alike.
void WindowDragHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    pressPoint_ = event->globalPosition().toPoint();
    windowOrigin_ = window()->pos();
    target_ = windowOrigin_;
    setCursor(Qt::ClosedHandCursor);
}

void WindowDragHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    target_ = windowOrigin_ + event->globalPosition().toPoint() - pressPoint_;
    window()->move(target_);
}

void WindowDragHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
    // A click, or a drag back to where it began, moved nothing.
    if (target_ != windowOrigin_) emit moved(window()->pos());
}

void WindowDragHandle::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    dragging_ = false;
    emit resetRequested();
}

}  // namespace stashwell
