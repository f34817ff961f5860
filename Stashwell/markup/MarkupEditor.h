#pragma once
// The markup editor's state over one document: the current tool, colour and
// size, the selection, the label being typed, the crop being dragged and the
// pending discard, with the edits that depend on them (a new mark takes the
// current colour and size and is selected; a new tool ends the typing). It
// owns the document it edits and the picture that draws it. The palette
// opens one when the user marks up an image and drives it from the
// keyboard; the editor's canvas drives it from the pointer.
//
// Each property has its own change signal, emitted only when the value
// changed. Undo never restores the editor's state. Main thread only.
#include <QObject>
#include <QRectF>
#include <QString>

#include <optional>

#include "markup/Mark.h"
#include "markup/MarkupDocument.h"
#include "markup/MarkupPicture.h"
#include "markup/MarkupTool.h"

namespace stashwell {

class MarkupEditor : public QObject {
    Q_OBJECT

public:
    // `pixelsPerPoint` below 1 is taken as 1.
    MarkupEditor(QImage image, std::optional<marrowdeck::ClipboardItem> source, double pixelsPerPoint,
                 QObject* parent = nullptr);

    MarkupDocument& document() { return document_; }
    const MarkupDocument& document() const { return document_; }
    MarkupPicture& picture() { return picture_; }

    // --- The editor's state ---------------------------------------------------
    MarkupTool tool() const { return tool_; }
    MarkupColor color() const { return color_; }
    MarkSize size() const { return size_; }
    const std::optional<QString>& selectedID() const { return selectedID_; }
    void setSelectedID(const std::optional<QString>& id);
    std::optional<Mark> selectedMark() const;
    // The text mark being typed, and what has been typed so far.
    const std::optional<QString>& editingTextID() const { return editingTextID_; }
    const QString& textDraft() const { return textDraft_; }
    void setTextDraft(const QString& text);
    // The rectangle the crop tool is dragging.
    const std::optional<QRectF>& pendingCrop() const { return pendingCrop_; }
    void setPendingCrop(const std::optional<QRectF>& rect);
    // While true the editor asks for a second Escape to discard the edits.
    bool confirmingDiscard() const { return confirmingDiscard_; }
    void setConfirmingDiscard(bool confirming);
    // The one-line hint of the current tool.
    QString toolHint() const;

    // --- What is shown ----------------------------------------------------------
    // The whole screenshot while cropping, else the finished picture.
    MarkupPicture::Framing framing() const;
    // The area drawn: the whole image while cropping, else the crop (or
    // image) grown by the border.
    QRectF canvasRect() const;

    // --- Edits ----------------------------------------------------------------------
    // Records an undo step before a change, ending a pending discard
    // confirmation.
    void recordUndoStep();
    // Ends typing first; a selected mark the step takes away is deselected.
    void undo();
    void redo();
    // Adds a mark of `shape`'s kind and geometry in the current colour and
    // size, as one undo step, and selects it. It keeps an id it is given,
    // else gets a new one.
    Mark add(const Mark& shape);
    void deleteSelection();
    // Also recolours (resizes) the selected mark, as one undo step.
    void setColor(MarkupColor color);
    void setSize(MarkSize size);

    // --- Text labels ----------------------------------------------------------------
    // A new empty label at `point`, selected and being typed.
    void addText(QPointF point);
    void beginTextEditing(const QString& id);
    void beginTextEditing(const Mark& mark) { beginTextEditing(mark.id); }
    // Ends typing: the trimmed draft goes into the label, or the label goes
    // when it is empty. No undo step of its own.
    void commitTextDraft();

    // --- Tools, crop and border -------------------------------------------------------
    void setTool(MarkupTool tool);
    // Turns a dragged rectangle into the crop; under 8 pixels it only clears
    // the pending crop.
    void applyCrop(const QRectF& rect);
    void cancelCrop();
    void toggleBorder();

    // Ends typing and exports the cropped, bordered picture even while the
    // crop tool is active; none when it cannot be made.
    std::optional<QByteArray> exportPNG();

signals:
    void toolChanged();
    void colorChanged();
    void sizeChanged();
    void selectedIDChanged();
    void editingTextIDChanged();
    void textDraftChanged();
    void pendingCropChanged();
    void confirmingDiscardChanged();

private:
    void setEditingTextID(const std::optional<QString>& id);
    void setToolDirectly(MarkupTool tool);
    // The tool to return to after cropping.
    MarkupTool toolAfterCrop() const;
    // Gives the selected mark `value` for `field` as one undo step, when it
    // has another.
    template <typename T>
    void restyleSelection(T Mark::*field, T value);

    MarkupDocument document_;
    MarkupPicture picture_;
    MarkupTool tool_ = MarkupTool::arrow;
    MarkupTool toolBeforeCrop_ = MarkupTool::arrow;
    MarkupColor color_ = MarkupColor::red;
    MarkSize size_ = MarkSize::medium;
    std::optional<QString> selectedID_;
    std::optional<QString> editingTextID_;
    QString textDraft_;
    std::optional<QRectF> pendingCrop_;
    bool confirmingDiscard_ = false;
};

}  // namespace stashwell
