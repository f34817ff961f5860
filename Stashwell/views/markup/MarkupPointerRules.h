#pragma once
// How the markup canvas turns a press, drag and release of the pointer into
// the editor's operations: drawing a new mark, moving the selected mark,
// dragging its handles, choosing the crop, and the clicks that select,
// deselect, drop a step badge, place a label or open one for editing.
//
// The first changed event of a gesture decides what the whole drag does;
// every press delivers at least one changed event (at the press) and one
// end. Positions come in view points of the canvas and are turned into image
// pixels with the canvas's scale and origin.
#include <QPointF>
#include <QString>

#include <optional>
#include <variant>

#include "markup/Mark.h"

namespace stashwell {

class Clock;
class MarkupDocument;
class MarkupEditor;

class MarkupPointerRules {
public:
    // A press that is not yet a drag; `hit` is the unselected mark under it.
    struct Pending {
        QPointF start;
        std::optional<Mark> hit;
    };
    // The new mark `id` is being drawn from `start`.
    struct Drawing {
        QString id;
        QPointF start;
    };
    // `original` is the mark as it was at the press.
    struct Move {
        Mark original;
        QPointF start;
    };
    struct Resize {
        Mark original;
        MarkHandle handle;
    };
    struct Crop {
        QPointF start;
    };
    // The rest of this drag does nothing.
    struct Ignore {};
    using Drag = std::variant<Pending, Drawing, Move, Resize, Crop, Ignore>;

    // In view points: a longer gesture is a drag, a shorter one a click.
    static constexpr double dragThreshold = 3;
    static constexpr double handleRadius = 8;
    static constexpr double hitTolerance = 6;
    // A highlighter stroke takes a new point this far from its last one.
    static constexpr double highlighterSpacing = 2;
    static constexpr double doubleClickSeconds = 0.4;

    MarkupPointerRules(MarkupEditor& editor, const Clock& clock);

    // `start` and `location` in view points; `scale` view points per image
    // pixel; `canvasOrigin` the image point at the view's top-left corner.
    void dragChanged(QPointF start, QPointF location, double scale, QPointF canvasOrigin);
    void dragEnded(QPointF translation);

    const std::optional<Drag>& drag() const { return drag_; }

private:
    struct LastClick {
        QString id;
        double at = 0;
    };

    Drag beginDrag(QPointF start, double scale);
    std::optional<Mark> newKind(QPointF from, QPointF to) const;
    void continueDrag(QPointF point, double scale, double translation);
    void handleClick(const std::optional<Mark>& mark, bool wasMove, QPointF at);

    MarkupEditor& editor_;
    MarkupDocument& document_;
    const Clock& clock_;
    std::optional<Drag> drag_;
    std::optional<LastClick> lastClick_;
};

}  // namespace stashwell
