/*
 * Keeps the undoable state of a markup and answers questions about it. The setters store a value
 * and signal a real change but record no history, so a caller takes a checkpoint before it edits.
 * The unit and the border limits are computed from the kept area at each call, so a new crop
 * alters them at once. Undo and redo exchange the whole current state for the top of a stack and
 * put it back through the same setters, so listeners hear of it as of an edit.
 */
#include "markup/MarkupDocument.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace stashwell {

namespace {

// Writes a property and emits its signal only when the value changed.
template <typename T>
void assign(MarkupDocument* document, T& field, const T& value, void (MarkupDocument::*signal)()) {
    if (field == value) return;
    field = value;
    emit(document->*signal)();
}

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

// An unknown id changes nothing, and an equal mark sends no signal. Snapshots share the list's
// data until this write detaches it, so they keep the old mark.
void MarkupDocument::replaceMark(const Mark& mark) {
    for (qsizetype i = 0; i < marks_.size(); ++i) {
        if (marks_[i].id != mark.id) continue;
        if (marks_[i] == mark) return;
        marks_[i] = mark;
        emit marksChanged();
        return;
    }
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

// --- Derived values ------------------------------------------------------------

namespace {

double longerSide(const QRectF& area) { return std::max(std::abs(area.width()), std::abs(area.height())); }

}  // namespace

// A kept area 3400 pixels long gives 10; cropped to 1700 it gives 5, so existing marks shrink with
// the crop. From 850 downward the floor of 2.5 holds.
double MarkupDocument::unit() const { return std::max(2.5, longerSide(keptArea()) / 340.0); }

double MarkupDocument::defaultBorderWidth() const { return 0.12 * longerSide(keptArea()); }

double MarkupDocument::maxBorderWidth() const { return std::max(0.0, 0.6 * longerSide(keptArea())); }

QRectF MarkupDocument::framedArea() const {
    return keptArea().adjusted(-border_, -border_, border_, border_);
}

std::optional<Mark> MarkupDocument::markWithID(const QString& id) const {
    for (const Mark& mark : marks_)
        if (mark.id == id) return mark;
    return std::nullopt;
}

// Steps 1, 2 and 5 give 6: gaps are not filled. Without number marks the result is 1.
int MarkupDocument::nextStepNumber() const {
    int largest = 0;
    for (const Mark& mark : marks_)
        if (mark.kind == Mark::Kind::number) largest = std::max(largest, mark.number);
    return largest + 1;
}

// Goes from the last mark to the first, so the topmost one wins. The grown bounds only rule marks
// out; arrows and highlights must also pass a distance test, and a miss there lets the search go
// on to the marks below.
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
                // Half the width on either side of the centre line: a stroke 10 wide with a
                // tolerance of 4 is hit up to 9 pixels away.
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

// --- Undo ------------------------------------------------------------------------

void MarkupDocument::checkpoint() {
    const bool full = undoStack_.size() >= maxUndoStates;
    undoStack_.append(currentSnapshot());
    // The oldest step goes once the new one is in, so the stack stays at its limit.
    if (full) undoStack_.removeFirst();
    redoStack_.clear();
    emit historyChanged();
}

void MarkupDocument::dropUnchangedCheckpoint() {
    if (undoStack_.isEmpty() || undoStack_.last() != currentSnapshot()) return;
    undoStack_.removeLast();
    emit historyChanged();
}

void MarkupDocument::undo() {
    if (undoStack_.isEmpty()) return;
    const Snapshot previous = undoStack_.takeLast();
    redoStack_.append(currentSnapshot());
    // Listeners see both stacks already moved, while the marks, crop and border are still the old
    // ones until `apply` runs.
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

// The properties change one after another, so a listener to `marksChanged` can still read the old
// crop and border.
void MarkupDocument::apply(const Snapshot& snapshot) {
    setMarks(snapshot.marks);
    setCrop(snapshot.crop);
    setBorder(snapshot.border);
    setBorderStyle(snapshot.borderStyle);
}

}  // namespace stashwell
