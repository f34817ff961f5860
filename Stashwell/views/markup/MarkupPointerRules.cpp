#include "views/markup/MarkupPointerRules.h"

#include <QLineF>

#include "markup/MarkupEditor.h"
#include "platform/Clock.h"

namespace stashwell {

namespace {

QRectF spanned(QPointF a, QPointF b) {
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

double length(QPointF v) { return std::hypot(v.x(), v.y()); }

}  // namespace

MarkupPointerRules::MarkupPointerRules(MarkupEditor& editor, const Clock& clock)
    : editor_(editor), document_(editor.document()), clock_(clock) {}

void MarkupPointerRules::dragChanged(QPointF start, QPointF location, double scale, QPointF canvasOrigin) {
    const QPointF S = canvasOrigin + start / scale;
    const QPointF P = canvasOrigin + location / scale;
    if (!drag_) drag_ = beginDrag(S, scale);
    continueDrag(P, scale, length(location - start));
}

MarkupPointerRules::Drag MarkupPointerRules::beginDrag(QPointF S, double scale) {
    if (editor_.editingTextID()) {
        editor_.commitTextDraft();
        // With any tool but text the press only ends the editing.
        if (editor_.tool() != MarkupTool::text) return Ignore{};
    }
    if (editor_.tool() == MarkupTool::crop) return Crop{S};
    if (const std::optional<Mark> selected = editor_.selectedMark()) {
        for (const auto& [handle, point] : selected->handles()) {
            if (QLineF(S, point).length() <= handleRadius / scale) {
                editor_.recordUndoStep();
                return Resize{*selected, handle};
            }
        }
    }
    const std::optional<Mark> hit = document_.hitTest(S, hitTolerance / scale);
    const bool selectTool = editor_.tool() == MarkupTool::select;
    if (hit && (hit->id == editor_.selectedID() || selectTool)) {
        editor_.setSelectedID(hit->id);
        editor_.recordUndoStep();
        return Move{*hit, S};
    }
    if (!hit && selectTool) {
        editor_.setSelectedID(std::nullopt);
        return Ignore{};
    }
    return Pending{S, hit};
}

std::optional<Mark> MarkupPointerRules::newKind(QPointF from, QPointF to) const {
    switch (editor_.tool()) {
        case MarkupTool::arrow:
            return Mark::arrow(from, to);
        case MarkupTool::box:
            return Mark::box(spanned(from, to));
        case MarkupTool::blur:
            return Mark::blur(spanned(from, to));
        case MarkupTool::highlight:
            return Mark::highlight({from, to});
        case MarkupTool::select:
        case MarkupTool::text:
        case MarkupTool::number:
        case MarkupTool::crop:
            return std::nullopt;
    }
    return std::nullopt;
}

void MarkupPointerRules::continueDrag(QPointF P, double scale, double translation) {
    if (auto* pending = std::get_if<Pending>(&*drag_)) {
        if (translation <= dragThreshold) return;
        if (const std::optional<Mark> kind = newKind(pending->start, P)) {
            const Mark added = editor_.add(*kind);
            drag_ = Drawing{added.id, pending->start};
        }
        return;
    }
    if (const auto* drawing = std::get_if<Drawing>(&*drag_)) {
        for (const Mark& mark : document_.marks()) {
            if (mark.id != drawing->id) continue;
            Mark changed = mark;
            switch (mark.kind) {
                case Mark::Kind::arrow:
                    changed = mark.withArrow(drawing->start, P);
                    break;
                case Mark::Kind::box:
                case Mark::Kind::blur:
                    changed = mark.withRect(spanned(drawing->start, P));
                    break;
                case Mark::Kind::highlight:
                    if (!mark.points.isEmpty() &&
                        scale * QLineF(mark.points.last(), P).length() >= highlighterSpacing)
                        changed.points.append(P);
                    break;
                case Mark::Kind::text:
                case Mark::Kind::number:
                    break;
            }
            document_.replaceMark(changed);
            return;
        }
        return;
    }
    if (const auto* move = std::get_if<Move>(&*drag_)) {
        const QPointF by = P - move->start;
        document_.replaceMark(move->original.offsetBy(by.x(), by.y()));
        return;
    }
    if (const auto* resize = std::get_if<Resize>(&*drag_)) {
        const Mark& original = resize->original;
        Mark changed = original;
        const bool rectangle = original.kind == Mark::Kind::box || original.kind == Mark::Kind::blur;
        if (rectangle && resize->handle.type == MarkHandle::Type::corner)
            changed = original.withRect(resizedRect(original.rect, resize->handle.corner, P));
        else if (original.kind == Mark::Kind::arrow && resize->handle.type == MarkHandle::Type::start)
            changed = original.withArrow(P, original.end);
        else if (original.kind == Mark::Kind::arrow && resize->handle.type == MarkHandle::Type::end)
            changed = original.withArrow(original.start, P);
        document_.replaceMark(changed);
        return;
    }
    if (const auto* crop = std::get_if<Crop>(&*drag_)) {
        editor_.setPendingCrop(spanned(crop->start, P));
        return;
    }
}

void MarkupPointerRules::dragEnded(QPointF translation) {
    if (!drag_) return;
    const Drag ended = *drag_;
    drag_.reset();
    if (std::holds_alternative<Crop>(ended)) {
        if (const std::optional<QRectF> pending = editor_.pendingCrop()) editor_.applyCrop(*pending);
    } else if (const auto* move = std::get_if<Move>(&ended)) {
        if (length(translation) <= dragThreshold) {
            document_.replaceMark(move->original);
            document_.dropUnchangedCheckpoint();
            handleClick(move->original, true, move->start);
        }
    } else if (const auto* pending = std::get_if<Pending>(&ended)) {
        handleClick(pending->hit, false, pending->start);
    }
}

void MarkupPointerRules::handleClick(const std::optional<Mark>& mark, bool wasMove, QPointF at) {
    if (!mark) {
        lastClick_.reset();
        switch (editor_.tool()) {
            case MarkupTool::text:
                editor_.addText(at);
                break;
            case MarkupTool::number:
                editor_.add(Mark::step(at, document_.nextStepNumber()));
                break;
            case MarkupTool::select:
            case MarkupTool::arrow:
            case MarkupTool::box:
            case MarkupTool::blur:
            case MarkupTool::highlight:
            case MarkupTool::crop:
                editor_.setSelectedID(std::nullopt);
                break;
        }
        return;
    }
    const double now = clock_.uptime();
    const bool isDouble =
        lastClick_ && lastClick_->id == mark->id && now - lastClick_->at < doubleClickSeconds;
    if (mark->kind == Mark::Kind::text && (isDouble || editor_.tool() == MarkupTool::text || wasMove)) {
        editor_.beginTextEditing(*mark);
        lastClick_.reset();
        return;
    }
    editor_.setSelectedID(mark->id);
    lastClick_ = LastClick{mark->id, now};
}

}  // namespace stashwell
