#include "views/markup/MarkupCanvas.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "markup/MarkText.h"
#include "markup/MarkupEditor.h"
#include "markup/ShadowLayer.h"
#include "views/kit/AccentColor.h"
#include "views/markup/CropShade.h"

namespace stashwell {

namespace {

constexpr double fieldMargin = 2;
const QString placeholderText = QStringLiteral("Type here");

}  // namespace

MarkupCanvas::MarkupCanvas(MarkupEditor& editor, const Clock& clock, QWidget* parent)
    : QWidget(parent), editor_(editor), document_(editor.document()), rules_(editor, clock) {
    setObjectName(QStringLiteral("markupCanvas"));
    setAccessibleName(QStringLiteral("Screenshot being marked up"));
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("markupTextField"));
    field_->setAccessibleName(QStringLiteral("Text of the note"));
    field_->setPlaceholderText(placeholderText);
    field_->setFrame(false);
    field_->hide();
    connect(field_, &QLineEdit::textEdited, &editor_, &MarkupEditor::setTextDraft);
    connect(field_, &QLineEdit::returnPressed, &editor_, &MarkupEditor::commitTextDraft);

    const auto redraw = [this] { update(); };
    for (auto signal : {&MarkupDocument::marksChanged, &MarkupDocument::cropChanged,
                        &MarkupDocument::borderChanged, &MarkupDocument::borderStyleChanged})
        connect(&document_, signal, this, redraw);
    for (auto signal :
         {&MarkupEditor::toolChanged, &MarkupEditor::selectedIDChanged, &MarkupEditor::pendingCropChanged})
        connect(&editor_, signal, this, redraw);
    const auto refreshField = [this] {
        refreshTextField();
        update();
    };
    for (auto signal :
         {&MarkupEditor::editingTextIDChanged, &MarkupEditor::textDraftChanged, &MarkupEditor::toolChanged})
        connect(&editor_, signal, this, refreshField);
    for (auto signal :
         {&MarkupDocument::marksChanged, &MarkupDocument::cropChanged, &MarkupDocument::borderChanged})
        connect(&document_, signal, this, refreshField);
    refreshTextField();
}

double MarkupCanvas::fitScale(QSizeF area, const QRectF& canvas, double pixelsPerPoint) {
    return std::max(
        0.01, std::min({1.5 / pixelsPerPoint, (area.width() - 2 * margin) / std::max(canvas.width(), 1.0),
                        (area.height() - 2 * margin) / std::max(canvas.height(), 1.0)}));
}

double MarkupCanvas::scale() const {
    return fitScale(QSizeF(size()), editor_.canvasRect(), document_.pixelsPerPoint());
}

QRectF MarkupCanvas::pictureRect() const {
    const QRectF canvas = editor_.canvasRect();
    const double s = scale();
    const QSizeF shown(canvas.width() * s, canvas.height() * s);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QPointF MarkupCanvas::toView(QPointF p) const {
    return pictureRect().topLeft() + (p - editor_.canvasRect().topLeft()) * scale();
}

QPointF MarkupCanvas::toImage(QPointF v) const {
    return editor_.canvasRect().topLeft() + (v - pictureRect().topLeft()) / scale();
}

QLineEdit* MarkupCanvas::textField() const { return field_->isVisible() ? field_ : nullptr; }

void MarkupCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = pictureRect();
    // The picture's shadow changes only with its place: made once for it.
    if (shadowFor_ != picture || shadow_.size() != size() * devicePixelRatioF()) {
        shadowFor_ = picture;
        shadow_ = QImage(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        shadow_.setDevicePixelRatio(devicePixelRatioF());
        shadow_.fill(Qt::transparent);
        QPainter layer(&shadow_);
        paintWithShadow(layer, picture, Shadow{QColor::fromRgbF(0, 0, 0, 0.18f), 8, QPointF(0, 2)},
                        [&](QPainter& p) { p.fillRect(picture, Qt::black); });
    }
    painter.drawImage(QPointF(), shadow_);
    painter.save();
    painter.setClipRect(picture);
    painter.translate(picture.topLeft());
    painter.scale(scale(), scale());
    painter.translate(-editor_.canvasRect().topLeft());
    editor_.picture().draw(painter, editor_.framing(), editor_.editingTextID());
    painter.restore();
    paintSelection(painter);
    paintCrop(painter);
}

void MarkupCanvas::paintSelection(QPainter& painter) const {
    const std::optional<Mark> selected = editor_.selectedMark();
    if (!selected || editor_.editingTextID() || editor_.tool() == MarkupTool::crop) return;
    const QRectF b = selected->bounds(document_.unit());
    const QRectF outline = QRectF(toView(b.topLeft()), b.size() * scale()).adjusted(-4, -4, 4, 4);
    QPen dashed(accentColor(), 1);
    dashed.setDashPattern({4, 3});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline, 4, 4);
    for (const auto& [handle, point] : selected->handles()) {
        const QPointF centre = toView(point);
        painter.setPen(QPen(accentColor(), 1.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(centre.x() - 4.25, centre.y() - 4.25, 8.5, 8.5));
    }
}

void MarkupCanvas::paintCrop(QPainter& painter) const {
    if (editor_.tool() != MarkupTool::crop) return;
    const QRectF picture = pictureRect();
    const std::optional<QRectF> chosen = editor_.pendingCrop() ? editor_.pendingCrop() : document_.crop();
    if (!chosen) {
        QColor accent = accentColor();
        accent.setAlphaF(0.6f);
        QPen dashed(accent, 1.5);
        dashed.setDashPattern({6 / 1.5, 4 / 1.5});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(picture.adjusted(0.75, 0.75, -0.75, -0.75));
        return;
    }
    const QRectF standard = chosen->normalized();
    const QRectF shown(toView(standard.topLeft()), standard.size() * scale());
    paintCropShade(painter, picture, shown, 1.5);
}

void MarkupCanvas::refreshTextField() {
    std::optional<Mark> label;
    if (editor_.editingTextID())
        for (const Mark& mark : document_.marks())
            if (mark.id == *editor_.editingTextID() && mark.kind == Mark::Kind::text) label = mark;
    if (!label) {
        field_->hide();
        return;
    }
    const double s = scale();
    const double imagePixels = document_.unit() * MarkMetrics::fontSize(label->size);
    const double fontPixels = std::max(9.0, imagePixels * s);
    const QString measured = editor_.textDraft().isEmpty() ? placeholderText : editor_.textDraft();
    const double w = std::ceil(MarkText::measure(measured, imagePixels).width());
    const double fieldWidth = std::min(680.0, std::max(80.0, s * w + 1.5 * fontPixels));
    field_->setFont(MarkText::labelFont(fontPixels));
    const QColor colour = markupColorValue(label->color);
    const QString style = QStringLiteral(
                              "QLineEdit { background: transparent; color: %1; border: 1px dashed %2; "
                              "border-radius: 3px; padding: 1px; }")
                              .arg(colour.name(), accentColor().name());
    if (field_->styleSheet() != style) field_->setStyleSheet(style);
    if (field_->text() != editor_.textDraft()) field_->setText(editor_.textDraft());
    const QPointF topLeft = toView(label->point) - QPointF(fieldMargin, fieldMargin);
    field_->setGeometry(QRectF(topLeft, QSizeF(fieldWidth, field_->sizeHint().height())).toRect());
    if (!field_->isVisible()) {
        field_->show();
        // The field takes the focus on the turn after it shows.
        QTimer::singleShot(0, field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); });
    }
}

void MarkupCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    pressPoint_ = inPicture(event->position());
    rules_.dragChanged(pressPoint_, pressPoint_, scale(), editor_.canvasRect().topLeft());
}

void MarkupCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    rules_.dragChanged(pressPoint_, inPicture(event->position()), scale(), editor_.canvasRect().topLeft());
}

void MarkupCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton) return;
    pressed_ = false;
    rules_.dragEnded(inPicture(event->position()) - pressPoint_);
}

void MarkupCanvas::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Chosen on entry only, as the pointer comes over the picture.
    setCursor(editor_.tool() == MarkupTool::text ? Qt::IBeamCursor : Qt::CrossCursor);
}

void MarkupCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refreshTextField();
}

}  // namespace stashwell
