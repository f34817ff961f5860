#include "markup/MarkupDocument.h"

#include <QLineF>
#include <QUuid>

#include <algorithm>
#include <cmath>

#include "markup/RedactionFilter.h"

namespace stashwell {

namespace {

// Writes a property and emits its signal only when the value changed.
template <typename T>
void assign(MarkupDocument* document, T& field, const T& value, void (MarkupDocument::*signal)()) {
    if (field == value) return;
    field = value;
    emit(document->*signal)();
}

QString newMarkID() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace

MarkupDocument::MarkupDocument(QImage image, std::optional<marrowdeck::ClipboardItem> source,
                               double pixelsPerPoint, QObject* parent)
    : QObject(parent),
      image_(std::move(image)),
      source_(std::move(source)),
      pixelsPerPoint_(std::max(1.0, pixelsPerPoint)) {}

// --- Properties --------------------------------------------------------------

void MarkupDocument::setMarks(const QList<Mark>& marks) {
    assign(this, marks_, marks, &MarkupDocument::marksChanged);
}

void MarkupDocument::setCrop(const std::optional<QRectF>& crop) {
    assign(this, crop_, crop, &MarkupDocument::cropChanged);
}

void MarkupDocument::setBorder(double border) {
    assign(this, border_, border, &MarkupDocument::borderChanged);
}

void MarkupDocument::setBorderStyle(BorderStyle style) {
    assign(this, borderStyle_, style, &MarkupDocument::borderStyleChanged);
}

void MarkupDocument::setSelectedID(const std::optional<QString>& id) {
    assign(this, selectedID_, id, &MarkupDocument::selectedIDChanged);
}

void MarkupDocument::setTextDraft(const QString& text) {
    assign(this, textDraft_, text, &MarkupDocument::textDraftChanged);
}

void MarkupDocument::setPendingCrop(const std::optional<QRectF>& rect) {
    assign(this, pendingCrop_, rect, &MarkupDocument::pendingCropChanged);
}

void MarkupDocument::setConfirmingDiscard(bool confirming) {
    assign(this, confirmingDiscard_, confirming, &MarkupDocument::confirmingDiscardChanged);
}

void MarkupDocument::setEditingTextID(const std::optional<QString>& id) {
    assign(this, editingTextID_, id, &MarkupDocument::editingTextIDChanged);
}

void MarkupDocument::setToolDirectly(MarkupTool tool) {
    assign(this, tool_, tool, &MarkupDocument::toolChanged);
}

// --- Derived values ------------------------------------------------------------

double MarkupDocument::longerSide() const {
    const QRectF area = crop_ ? *crop_ : imageRect();
    return std::max(std::abs(area.width()), std::abs(area.height()));
}

double MarkupDocument::unit() const { return std::max(2.5, longerSide() / 340.0); }

double MarkupDocument::defaultBorderWidth() const { return 0.12 * longerSide(); }

double MarkupDocument::maxBorderWidth() const { return std::max(0.0, 0.6 * longerSide()); }

QRectF MarkupDocument::imageArea() const {
    if (tool_ == MarkupTool::crop || !crop_) return imageRect();
    return *crop_;
}

QRectF MarkupDocument::canvasRect() const {
    if (tool_ == MarkupTool::crop) return imageRect();
    const QRectF area = crop_ ? *crop_ : imageRect();
    return area.adjusted(-border_, -border_, border_, border_);
}

std::optional<Mark> MarkupDocument::selectedMark() const {
    if (!selectedID_) return std::nullopt;
    for (const Mark& mark : marks_)
        if (mark.id == *selectedID_) return mark;
    return std::nullopt;
}

int MarkupDocument::nextStepNumber() const {
    int largest = 0;
    for (const Mark& mark : marks_)
        if (mark.kind == Mark::Kind::number) largest = std::max(largest, mark.number);
    return largest + 1;
}

QString MarkupDocument::toolHint() const {
    switch (tool_) {
        case MarkupTool::select:
            return QStringLiteral("Click a mark to select it, drag to move · ⌫ deletes");
        case MarkupTool::arrow:
            return QStringLiteral("Drag to draw an arrow · click a mark to move it");
        case MarkupTool::box:
            return QStringLiteral("Drag to draw a box");
        case MarkupTool::text:
            return QStringLiteral("Click where you want text, then type · ↩ to finish");
        case MarkupTool::number:
            return QStringLiteral("Click to drop step ") + QString::number(nextStepNumber());
        case MarkupTool::blur:
            return QStringLiteral("Drag over anything private to hide it");
        case MarkupTool::highlight:
            return QStringLiteral("Drag to highlight");
        case MarkupTool::crop:
            return QStringLiteral("Drag to choose the part to keep · esc to cancel");
    }
    return {};
}

// --- Undo ------------------------------------------------------------------------

void MarkupDocument::checkpoint() {
    const bool full = undoStack_.size() >= maxUndoStates;
    undoStack_.append(currentSnapshot());
    if (full) undoStack_.removeFirst();
    redoStack_.clear();
    emit historyChanged();
    setConfirmingDiscard(false);
}

void MarkupDocument::dropUnchangedCheckpoint() {
    if (undoStack_.isEmpty() || undoStack_.last() != currentSnapshot()) return;
    undoStack_.removeLast();
    emit historyChanged();
}

void MarkupDocument::undo() {
    commitTextDraft();
    if (undoStack_.isEmpty()) return;
    const Snapshot previous = undoStack_.takeLast();
    redoStack_.append(currentSnapshot());
    emit historyChanged();
    apply(previous);
}

void MarkupDocument::redo() {
    if (redoStack_.isEmpty()) return;
    const Snapshot next = redoStack_.takeLast();
    undoStack_.append(currentSnapshot());
    emit historyChanged();
    apply(next);
}

void MarkupDocument::apply(const Snapshot& snapshot) {
    setMarks(snapshot.marks);
    setCrop(snapshot.crop);
    setBorder(snapshot.border);
    setBorderStyle(snapshot.borderStyle);
    if (selectedID_ && !selectedMark()) setSelectedID(std::nullopt);
}

// --- Marks -------------------------------------------------------------------------

Mark MarkupDocument::add(const Mark& shape) {
    checkpoint();
    Mark mark = shape;
    if (mark.id.isEmpty()) mark.id = newMarkID();
    mark.color = color_;
    mark.size = size_;
    QList<Mark> marks = marks_;
    marks.append(mark);
    setMarks(marks);
    setSelectedID(mark.id);
    return mark;
}

void MarkupDocument::replaceMark(const Mark& mark) {
    for (qsizetype i = 0; i < marks_.size(); ++i) {
        if (marks_[i].id != mark.id) continue;
        if (marks_[i] == mark) return;
        marks_[i] = mark;
        emit marksChanged();
        return;
    }
}

void MarkupDocument::deleteSelection() {
    if (!selectedID_) return;
    checkpoint();
    QList<Mark> marks = marks_;
    marks.removeIf([&](const Mark& mark) { return mark.id == *selectedID_; });
    setMarks(marks);
    setSelectedID(std::nullopt);
}

void MarkupDocument::setColor(MarkupColor color) {
    assign(this, color_, color, &MarkupDocument::colorChanged);
    restyleSelection(&Mark::color, color);
}

void MarkupDocument::setSize(MarkSize size) {
    assign(this, size_, size, &MarkupDocument::sizeChanged);
    restyleSelection(&Mark::size, size);
}

template <typename T>
void MarkupDocument::restyleSelection(T Mark::*field, T value) {
    std::optional<Mark> selected = selectedMark();
    if (!selected || (*selected).*field == value) return;
    checkpoint();
    (*selected).*field = value;
    replaceMark(*selected);
}

std::optional<Mark> MarkupDocument::hitTest(QPointF point, double tolerance) const {
    const double u = unit();
    for (auto it = marks_.crbegin(); it != marks_.crend(); ++it) {
        const Mark& mark = *it;
        if (!mark.bounds(u).adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(point)) continue;
        switch (mark.kind) {
            case Mark::Kind::arrow: {
                const double reach = u * MarkMetrics::lineWidth(mark.size) + tolerance;
                if (QLineF(point, nearestPointOnSegment(point, mark.start, mark.end)).length() <= reach)
                    return mark;
                break;
            }
            case Mark::Kind::highlight: {
                const double reach = u * MarkMetrics::highlighterWidth(mark.size) * 0.5 + tolerance;
                for (qsizetype i = 1; i < mark.points.size(); ++i) {
                    const QPointF nearest = nearestPointOnSegment(point, mark.points[i - 1], mark.points[i]);
                    if (QLineF(point, nearest).length() <= reach) return mark;
                }
                break;
            }
            case Mark::Kind::box:
            case Mark::Kind::blur:
            case Mark::Kind::text:
            case Mark::Kind::number:
                return mark;
        }
    }
    return std::nullopt;
}

// --- Text labels -----------------------------------------------------------------

void MarkupDocument::addText(QPointF point) {
    const Mark mark = add(Mark::label(point, QString()));
    setTextDraft(QString());
    setEditingTextID(mark.id);
}

void MarkupDocument::beginTextEditing(const QString& id) {
    for (const Mark& mark : marks_) {
        if (mark.id != id) continue;
        if (mark.kind != Mark::Kind::text) return;
        const Mark label = mark;  // the commit below may change the list
        commitTextDraft();
        setSelectedID(label.id);
        setTextDraft(label.text);
        setEditingTextID(label.id);
        return;
    }
}

void MarkupDocument::commitTextDraft() {
    if (!editingTextID_) return;
    const QString id = *editingTextID_;
    setEditingTextID(std::nullopt);
    for (qsizetype i = 0; i < marks_.size(); ++i) {
        if (marks_[i].id != id) continue;
        if (marks_[i].kind != Mark::Kind::text) return;
        const QString text = textDraft_.trimmed();
        if (text.isEmpty()) {
            QList<Mark> marks = marks_;
            marks.removeAt(i);
            setMarks(marks);
            setSelectedID(std::nullopt);
        } else if (text != marks_[i].text) {
            Mark changed = marks_[i];
            changed.text = text;
            replaceMark(changed);
        }
        return;
    }
}

// --- Tools, crop and border ------------------------------------------------------------

void MarkupDocument::setTool(MarkupTool tool) {
    commitTextDraft();
    if (tool == MarkupTool::crop && tool_ != MarkupTool::crop) toolBeforeCrop_ = tool_;
    if (tool != MarkupTool::crop && tool_ == MarkupTool::crop) setPendingCrop(std::nullopt);
    setToolDirectly(tool);
    if (tool == MarkupTool::crop) setSelectedID(std::nullopt);
}

void MarkupDocument::applyCrop(const QRectF& rect) {
    const QRectF visible = rect.normalized().intersected(imageRect());
    const QRectF whole = QRectF(visible.toAlignedRect());
    setPendingCrop(std::nullopt);
    if (visible.isEmpty() || whole.width() < 8 || whole.height() < 8) return;
    checkpoint();
    setCrop(whole == imageRect() ? std::nullopt : std::optional<QRectF>(whole));
    setBorder(std::min(border_, maxBorderWidth()));
    setToolDirectly(toolBeforeCrop_ == MarkupTool::crop ? MarkupTool::arrow : toolBeforeCrop_);
}

void MarkupDocument::cancelCrop() {
    setPendingCrop(std::nullopt);
    setToolDirectly(toolBeforeCrop_ == MarkupTool::crop ? MarkupTool::arrow : toolBeforeCrop_);
}

void MarkupDocument::toggleBorder() {
    checkpoint();
    setBorder(border_ > 0 ? 0.0 : defaultBorderWidth());
}

// --- Redaction ----------------------------------------------------------------------------

void MarkupDocument::setRedactionNoise(std::function<double()> noise) {
    redactionNoise_ = std::move(noise);
    redactionCache_.clear();
}

std::optional<QImage> MarkupDocument::redaction(const QRect& rect) {
    // The blocks follow the unit, and the unit follows the crop: a patch
    // made under another crop is another patch.
    const double u = unit();
    const QString key = QStringLiteral("%1,%2,%3,%4@%5")
                            .arg(rect.x())
                            .arg(rect.y())
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(u, 0, 'g', 17);
    if (const auto cached = redactionCache_.constFind(key); cached != redactionCache_.constEnd())
        return *cached;
    std::optional<QImage> patch = redactedImage(image_, rect, u, redactionNoise_);
    if (!patch) return std::nullopt;
    if (redactionCache_.size() > redactionCacheLimit) redactionCache_.clear();
    redactionCache_.insert(key, *patch);
    return patch;
}

}  // namespace stashwell
