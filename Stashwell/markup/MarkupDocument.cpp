#include "markup/MarkupDocument.h"

#include <QBuffer>

namespace stashwell {

MarkupDocument::MarkupDocument(QImage image, std::optional<marrowdeck::ClipboardItem> source,
                               double pixelsPerPoint, QObject* parent)
    : QObject(parent),
      image_(std::move(image)),
      source_(std::move(source)),
      pixelsPerPoint_(pixelsPerPoint) {}

void MarkupDocument::setSelectedID(const std::optional<QString>& id) {
    selectedID_ = id;
    emit changed();
}

void MarkupDocument::setTextDraft(const QString& text) {
    textDraft_ = text;
    emit changed();
}

void MarkupDocument::setConfirmingDiscard(bool confirming) {
    confirmingDiscard_ = confirming;
    emit changed();
}

std::optional<Mark> MarkupDocument::selectedMark() const {
    if (!selectedID_) return std::nullopt;
    for (const Mark& mark : marks_)
        if (mark.id == *selectedID_) return mark;
    return std::nullopt;
}

void MarkupDocument::add(const Mark& mark) {
    checkpoint();
    marks_.append(mark);
    selectedID_ = mark.id;
    emit changed();
}

void MarkupDocument::beginTextEditing(const QString& id) {
    for (const Mark& mark : marks_) {
        if (mark.id != id || mark.kind != Mark::Kind::text) continue;
        editingTextID_ = id;
        textDraft_ = mark.text;
        emit changed();
        return;
    }
}

void MarkupDocument::setCrop(const std::optional<QRectF>& crop) {
    checkpoint();
    crop_ = crop;
    emit changed();
}

void MarkupDocument::setBorder(bool border) {
    checkpoint();
    border_ = border;
    emit changed();
}

void MarkupDocument::checkpoint() {
    undoStack_.append(state());
    if (undoStack_.size() > maxUndoStates) undoStack_.removeFirst();
    redoStack_.clear();
}

void MarkupDocument::restore(const State& state) {
    marks_ = state.marks;
    crop_ = state.crop;
    border_ = state.border;
    if (selectedID_ && !selectedMark()) selectedID_.reset();
    emit changed();
}

void MarkupDocument::undo() {
    commitTextDraft();
    if (undoStack_.isEmpty()) return;
    redoStack_.append(state());
    restore(undoStack_.takeLast());
}

void MarkupDocument::redo() {
    if (redoStack_.isEmpty()) return;
    undoStack_.append(state());
    restore(redoStack_.takeLast());
}

void MarkupDocument::commitTextDraft() {
    if (!editingTextID_) return;
    const QString id = *editingTextID_;
    const QString text = textDraft_.trimmed();
    editingTextID_.reset();
    textDraft_.clear();
    for (qsizetype i = 0; i < marks_.size(); ++i) {
        if (marks_[i].id != id) continue;
        if (text.isEmpty()) {
            marks_.removeAt(i);
            if (selectedID_ == id) selectedID_.reset();
        } else {
            marks_[i].text = text;
        }
        break;
    }
    emit changed();
}

void MarkupDocument::replaceMark(const Mark& mark) {
    for (Mark& existing : marks_) {
        if (existing.id != mark.id) continue;
        existing = mark;
        emit changed();
        return;
    }
}

void MarkupDocument::deleteSelection() {
    if (!selectedMark()) return;
    checkpoint();
    marks_.removeIf([&](const Mark& mark) { return mark.id == *selectedID_; });
    selectedID_.reset();
    emit changed();
}

void MarkupDocument::setColor(MarkupColor color) {
    color_ = color;
    if (std::optional<Mark> selected = selectedMark(); selected && selected->color != color) {
        checkpoint();
        selected->color = color;
        replaceMark(*selected);
    }
    emit changed();
}

void MarkupDocument::setTool(MarkupTool tool) {
    commitTextDraft();
    if (tool == MarkupTool::crop && tool_ != MarkupTool::crop) {
        toolBeforeCrop_ = tool_;
        selectedID_.reset();
    }
    tool_ = tool;
    emit changed();
}

void MarkupDocument::cancelCrop() {
    if (tool_ == MarkupTool::crop) tool_ = toolBeforeCrop_;
    emit changed();
}

std::optional<QByteArray> MarkupDocument::exportPNG() {
    commitTextDraft();
    QImage rendered = image_;
    if (crop_) rendered = image_.copy(crop_->toAlignedRect());
    if (rendered.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !rendered.save(&buffer, "PNG")) return std::nullopt;
    return png;
}

}  // namespace stashwell
