/*
 * Turns user actions into edits of the document and keeps the state around them: tool, style,
 * selection, typing and pending crop. Most edits record an undo step first and then write through
 * the document's setters. Marks are held by id and looked up when needed, because undo or deletion
 * can take them away. A label's words stay in the draft until typing is committed, so actions that
 * depend on the finished text commit it before they go on.
 */
#include "markup/MarkupEditor.h"

#include <QUuid>

#include <algorithm>

namespace stashwell {

namespace {

// Writes a property and emits its signal only when the value changed.
template <typename T>
void assign(MarkupEditor* editor, T& field, const T& value, void (MarkupEditor::*signal)()) {
    if (field == value) return;
    field = value;
    emit(editor->*signal)();
}

QString newMarkID() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace

// The picture is built from the document, so `document_` must stay declared before `picture_`.
MarkupEditor::MarkupEditor(QImage image, std::optional<marrowdeck::ClipboardItem> source,
                           double pixelsPerPoint, QObject* parent)
    : QObject(parent), document_(std::move(image), std::move(source), pixelsPerPoint), picture_(document_) {}

// --- Properties --------------------------------------------------------------

void MarkupEditor::setSelectedID(const std::optional<QString>& id) {
    assign(this, selectedID_, id, &MarkupEditor::selectedIDChanged);
}

void MarkupEditor::setTextDraft(const QString& text) {
    assign(this, textDraft_, text, &MarkupEditor::textDraftChanged);
}

void MarkupEditor::setPendingCrop(const std::optional<QRectF>& rect) {
    assign(this, pendingCrop_, rect, &MarkupEditor::pendingCropChanged);
}

void MarkupEditor::setConfirmingDiscard(bool confirming) {
    assign(this, confirmingDiscard_, confirming, &MarkupEditor::confirmingDiscardChanged);
}

void MarkupEditor::setEditingTextID(const std::optional<QString>& id) {
    assign(this, editingTextID_, id, &MarkupEditor::editingTextIDChanged);
}

void MarkupEditor::setToolDirectly(MarkupTool tool) { assign(this, tool_, tool, &MarkupEditor::toolChanged); }

// Gives a copy of the mark as it is now, or none when the id no longer names a mark. To change the
// mark, the copy has to go back through `replaceMark`.
std::optional<Mark> MarkupEditor::selectedMark() const {
    if (!selectedID_) return std::nullopt;
    return document_.markWithID(*selectedID_);
}

QString MarkupEditor::toolHint() const {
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
            return QStringLiteral("Click to drop step ") + QString::number(document_.nextStepNumber());
        case MarkupTool::blur:
            return QStringLiteral("Drag over anything private to hide it");
        case MarkupTool::highlight:
            return QStringLiteral("Drag to highlight");
        case MarkupTool::crop:
            return QStringLiteral("Drag to choose the part to keep · esc to cancel");
    }
    return {};
}

// --- What is shown ---------------------------------------------------------------

MarkupPicture::Framing MarkupEditor::framing() const {
    return tool_ == MarkupTool::crop ? MarkupPicture::Framing::wholeImage : MarkupPicture::Framing::finished;
}

QRectF MarkupEditor::canvasRect() const { return picture_.canvasRect(framing()); }

// --- Edits ---------------------------------------------------------------------------

void MarkupEditor::recordUndoStep() {
    document_.checkpoint();
    setConfirmingDiscard(false);
}

void MarkupEditor::undo() {
    // Committed first, so the typed words are part of the state that redo can bring back. After
    // adding a label and typing "Hi", undo removes the label and redo returns it with "Hi".
    commitTextDraft();
    document_.undo();
    if (selectedID_ && !selectedMark()) setSelectedID(std::nullopt);
}

void MarkupEditor::redo() {
    document_.redo();
    if (selectedID_ && !selectedMark()) setSelectedID(std::nullopt);
}

// The current colour and size replace those of `shape`. Callers that need the new id, as `addText`
// does, must take it from the returned mark.
Mark MarkupEditor::add(const Mark& shape) {
    recordUndoStep();
    Mark mark = shape;
    if (mark.id.isEmpty()) mark.id = newMarkID();
    mark.color = color_;
    mark.size = size_;
    QList<Mark> marks = document_.marks();
    marks.append(mark);
    document_.setMarks(marks);
    setSelectedID(mark.id);
    return mark;
}

void MarkupEditor::deleteSelection() {
    if (!selectedID_) return;
    recordUndoStep();
    QList<Mark> marks = document_.marks();
    marks.removeIf([&](const Mark& mark) { return mark.id == *selectedID_; });
    document_.setMarks(marks);
    // Cleared last, because the removal above reads the selected id.
    setSelectedID(std::nullopt);
}

void MarkupEditor::setColor(MarkupColor color) {
    assign(this, color_, color, &MarkupEditor::colorChanged);
    // Runs even when the current colour stays the same, since the selected mark may have another
    // one.
    restyleSelection(&Mark::color, color);
}

void MarkupEditor::setSize(MarkSize size) {
    assign(this, size_, size, &MarkupEditor::sizeChanged);
    restyleSelection(&Mark::size, size);
}

template <typename T>
void MarkupEditor::restyleSelection(T Mark::*field, T value) {
    std::optional<Mark> selected = selectedMark();
    // Checked before the undo step is recorded, so choosing the style a mark already has leaves no
    // empty step.
    if (!selected || (*selected).*field == value) return;
    recordUndoStep();
    (*selected).*field = value;
    document_.replaceMark(*selected);
}

// --- Text labels -----------------------------------------------------------------

void MarkupEditor::addText(QPointF point) {
    const Mark mark = add(Mark::label(point, QString()));
    // The draft is set before the id, so a listener to `editingTextIDChanged` finds the right
    // text.
    setTextDraft(QString());
    setEditingTextID(mark.id);
}

void MarkupEditor::beginTextEditing(const QString& id) {
    const std::optional<Mark> label = document_.markWithID(id);
    // Tested before the commit, so a request for something that is not a label leaves the current
    // typing alone.
    if (!label || label->kind != Mark::Kind::text) return;
    commitTextDraft();
    setSelectedID(label->id);
    setTextDraft(label->text);
    setEditingTextID(label->id);
}

// Does nothing when no label is being typed, so callers need not ask first. A draft of "  Hi " is
// stored as "Hi"; one of spaces alone removes the label, and an unchanged text sends no signal.
void MarkupEditor::commitTextDraft() {
    if (!editingTextID_) return;
    const QString id = *editingTextID_;
    // Cleared before the document changes, so a listener that calls this again returns at once.
    // The id was copied above for that reason.
    setEditingTextID(std::nullopt);
    const std::optional<Mark> label = document_.markWithID(id);
    if (!label || label->kind != Mark::Kind::text) return;
    const QString text = textDraft_.trimmed();
    if (text.isEmpty()) {
        QList<Mark> marks = document_.marks();
        marks.removeIf([&](const Mark& mark) { return mark.id == id; });
        document_.setMarks(marks);
        setSelectedID(std::nullopt);
    } else if (text != label->text) {
        Mark changed = *label;
        changed.text = text;
        document_.replaceMark(changed);
    }
}

// --- Tools, crop and border ------------------------------------------------------------

void MarkupEditor::setTool(MarkupTool tool) {
    commitTextDraft();
    // Remembered only on entering the crop tool: choosing it again while cropping must not
    // overwrite the tool to go back to. Both tests need the old `tool_`, so they come before it is
    // set.
    if (tool == MarkupTool::crop && tool_ != MarkupTool::crop) toolBeforeCrop_ = tool_;
    if (tool != MarkupTool::crop && tool_ == MarkupTool::crop) setPendingCrop(std::nullopt);
    setToolDirectly(tool);
    if (tool == MarkupTool::crop) setSelectedID(std::nullopt);
}

MarkupTool MarkupEditor::toolAfterCrop() const {
    return toolBeforeCrop_ == MarkupTool::crop ? MarkupTool::arrow : toolBeforeCrop_;
}

void MarkupEditor::applyCrop(const QRectF& rect) {
    const QRectF image = document_.imageRect();
    const QRectF visible = rect.normalized().intersected(image);
    const QRectF whole = QRectF(visible.toAlignedRect());
    // Cleared ahead of the size test, so a rejected drag disappears as well.
    setPendingCrop(std::nullopt);
    if (visible.isEmpty() || whole.width() < 8 || whole.height() < 8) return;
    recordUndoStep();
    // A crop of the full image is stored as none, so it does not count as an edit.
    document_.setCrop(whole == image ? std::nullopt : std::optional<QRectF>(whole));
    // The limit follows the new crop, so this must come after `setCrop`. If the longer side
    // shrinks from 1000 to 200, the limit falls from 600 to 120 and a border of 150 becomes 120.
    // One undo step covers both changes.
    document_.setBorder(std::min(document_.border(), document_.maxBorderWidth()));
    setToolDirectly(toolAfterCrop());
}

// Leaves the document untouched, so it needs no undo step; an earlier crop stays in force.
void MarkupEditor::cancelCrop() {
    setPendingCrop(std::nullopt);
    setToolDirectly(toolAfterCrop());
}

void MarkupEditor::toggleBorder() {
    recordUndoStep();
    // Switching the border on takes 12% of the longer kept side, 120 for 1000 pixels, whatever
    // width it had before.
    document_.setBorder(document_.border() > 0 ? 0.0 : document_.defaultBorderWidth());
}

std::optional<QByteArray> MarkupEditor::exportPNG() {
    // Puts the words still being typed into the label, so that the picture shows them.
    commitTextDraft();
    // The crop and the border apply even while the crop tool shows the
    // whole screenshot.
    return picture_.pngData(MarkupPicture::Framing::finished);
}

}  // namespace stashwell
