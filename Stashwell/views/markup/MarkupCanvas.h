#pragma once
// The markup editor's drawing surface: the screenshot with its marks at a
// scale that fits the space it is given, the selected mark's outline and
// handles, the dimmed outside of the crop while cropping, and a field over a
// label being typed. It keeps no document state: it draws the editor's
// picture, and its pointer rules change it through the editor's operations.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include "views/markup/MarkupPointerRules.h"

class QLineEdit;

namespace stashwell {

class Clock;
class MarkupDocument;
class MarkupEditor;

class MarkupCanvas : public QWidget {
    Q_OBJECT

public:
    // At least this much stays free on every side of the picture.
    static constexpr double margin = 14;

    MarkupCanvas(MarkupEditor& editor, const Clock& clock, QWidget* parent = nullptr);

    // View points per image pixel for a canvas rectangle `canvas` shown in
    // `area`: fitted with the margins, never above 1.5 times the image's
    // natural size in points, never below 0.01.
    static double fitScale(QSizeF area, const QRectF& canvas, double pixelsPerPoint);

    double scale() const;
    // Where the picture lies in the widget, in view points.
    QRectF pictureRect() const;
    // The widget point that shows image point `p`, and back.
    QPointF toView(QPointF p) const;
    QPointF toImage(QPointF v) const;
    // The field over the label being typed; null while none is typed.
    QLineEdit* textField() const;
    const MarkupPointerRules& rules() const { return rules_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintSelection(QPainter& painter) const;
    void paintCrop(QPainter& painter) const;
    void refreshTextField();
    // The press point in the picture's own view coordinates.
    QPointF inPicture(QPointF widgetPoint) const { return widgetPoint - pictureRect().topLeft(); }

    MarkupEditor& editor_;
    MarkupDocument& document_;
    MarkupPointerRules rules_;
    QLineEdit* field_ = nullptr;
    QImage shadow_;
    QRectF shadowFor_;
    bool pressed_ = false;
    QPointF pressPoint_;
};

}  // namespace stashwell
