#pragma once
// The markup of one screenshot: the screenshot, its marks, crop and border,
// the editor's current tool, colour and size, the selection, the label being
// typed and the undo history. The palette opens one when the user marks up
// an image and drives it from the keyboard; the editor's canvas drives it
// from the pointer; the drawing and the export read it.
//
// All geometry is in image pixels of the screenshot, origin at the top left,
// y growing downward. Each property that a view shows has its own change
// signal, emitted only when the value changed. Undo works by whole-state
// snapshots taken before each change. Main thread only.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "markup/Mark.h"
#include "markup/MarkShadowCache.h"
#include "markup/MarkupTool.h"

class QPainter;

namespace stashwell {

class MarkupDocument : public QObject {
    Q_OBJECT

public:
    static constexpr int maxUndoStates = 200;
    // The redaction cache is emptied when it holds more than this many
    // patches and another is to be added.
    static constexpr int redactionCacheLimit = 64;

    // One undo state: what undo and redo restore (never the selection, the
    // tool, colour and size, or a label being typed).
    struct Snapshot {
        QList<Mark> marks;
        std::optional<QRectF> crop;
        double border = 0;
        BorderStyle borderStyle = BorderStyle::white;
        bool operator==(const Snapshot&) const = default;
    };

    // `pixelsPerPoint` below 1 is taken as 1.
    MarkupDocument(QImage image, std::optional<marrowdeck::ClipboardItem> source, double pixelsPerPoint,
                   QObject* parent = nullptr);

    const QImage& image() const { return image_; }
    const std::optional<marrowdeck::ClipboardItem>& source() const { return source_; }
    // Image pixels per screen point: the exported image's size in points,
    // and one arrow-key nudge.
    double pixelsPerPoint() const { return pixelsPerPoint_; }

    // --- The picture (undoable) ---------------------------------------------
    // Later marks lie on top.
    const QList<Mark>& marks() const { return marks_; }
    // Replaces every mark without an undo step (the samples build so).
    void setMarks(const QList<Mark>& marks);
    // None: the whole image.
    const std::optional<QRectF>& crop() const { return crop_; }
    void setCrop(const std::optional<QRectF>& crop);
    // Border width in pixels around the crop (or image); 0 means none.
    double border() const { return border_; }
    void setBorder(double border);
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);

    // --- The editor's state ---------------------------------------------------
    MarkupTool tool() const { return tool_; }
    MarkupTool toolBeforeCrop() const { return toolBeforeCrop_; }
    MarkupColor color() const { return color_; }
    MarkSize size() const { return size_; }
    const std::optional<QString>& selectedID() const { return selectedID_; }
    void setSelectedID(const std::optional<QString>& id);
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

    const QList<Snapshot>& undoStack() const { return undoStack_; }
    const QList<Snapshot>& redoStack() const { return redoStack_; }

    // --- Derived values ---------------------------------------------------------
    // max(2.5, longer side of the crop or image / 340): every stroke, badge,
    // font and shadow of a mark is a multiple of it.
    double unit() const;
    double defaultBorderWidth() const;
    // The upper bound of the border control and of the border after a crop.
    double maxBorderWidth() const;
    // The area drawn and exported: the whole image while cropping, else the
    // crop (or image) grown by the border.
    QRectF canvasRect() const;
    // The crop, or the whole image; the whole image while cropping.
    QRectF imageArea() const;
    bool hasEdits() const { return !marks_.isEmpty() || crop_ || border_ > 0; }
    std::optional<Mark> selectedMark() const;
    int nextStepNumber() const;
    Snapshot currentSnapshot() const { return {marks_, crop_, border_, borderStyle_}; }
    // The one-line hint of the current tool.
    QString toolHint() const;

    // --- Undo ---------------------------------------------------------------------
    // Records the current state as an undo step, empties redo and ends a
    // pending discard confirmation.
    void checkpoint();
    // Removes the newest undo step when it equals the current state: a click
    // or a drag that changed nothing leaves no empty step.
    void dropUnchangedCheckpoint();
    void undo();
    void redo();
    void apply(const Snapshot& snapshot);

    // --- Marks --------------------------------------------------------------------
    // Adds a mark of `shape`'s kind and geometry in the current colour and
    // size, as one undo step, and selects it. It keeps an id it is given,
    // else gets a new one.
    Mark add(const Mark& shape);
    // Puts `mark` in place of the mark with its id; no undo step.
    void replaceMark(const Mark& mark);
    void deleteSelection();
    // Also recolours (resizes) the selected mark, as one undo step.
    void setColor(MarkupColor color);
    void setSize(MarkSize size);
    // The topmost mark within `tolerance` pixels of `point`.
    std::optional<Mark> hitTest(QPointF point, double tolerance) const;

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

    // --- Drawing and export -----------------------------------------------------------
    // Draws the document on a painter whose user space is image pixels,
    // leaving out the mark `excluding` (a label being typed in a field).
    void draw(QPainter& painter, const std::optional<QString>& excluding = std::nullopt);
    // The pixellated copy of `rect` (whole pixels, inside the image) that a
    // blur mark shows, cached by rectangle and unit.
    std::optional<QImage> redaction(const QRect& rect);
    int redactionCacheSize() const { return int(redactionCache_.size()); }
    // The marks' shadows as last drawn: a mark's shadow is blurred again
    // only when the mark, the unit or the painter's target changed.
    const MarkShadowCache& shadowCache() const { return shadowCache_; }
    // The noise of the redaction, numbers in [0, 1]; the system's random
    // source when unset. Tests set a fixed one.
    void setRedactionNoise(std::function<double()> noise);
    // The canvas rectangle drawn into a bitmap; null when it is empty or
    // cannot be made.
    QImage renderImage();
    // The rendered image as PNG whose physical size records the pixels per
    // point; none when it cannot be made.
    std::optional<QByteArray> pngData();
    // Ends typing and exports the cropped, bordered image even while the
    // crop tool is active.
    std::optional<QByteArray> exportPNG();

signals:
    void marksChanged();
    void cropChanged();
    void borderChanged();
    void borderStyleChanged();
    void toolChanged();
    void colorChanged();
    void sizeChanged();
    void selectedIDChanged();
    void editingTextIDChanged();
    void textDraftChanged();
    void pendingCropChanged();
    void confirmingDiscardChanged();
    // The undo or redo stack changed.
    void historyChanged();

private:
    void setEditingTextID(const std::optional<QString>& id);
    void setToolDirectly(MarkupTool tool);
    // Gives the selected mark `value` for `field` as one undo step, when it
    // has another.
    template <typename T>
    void restyleSelection(T Mark::*field, T value);
    QRectF imageRect() const { return QRectF(0, 0, image_.width(), image_.height()); }
    // The longer side of the crop, or of the image.
    double longerSide() const;

    QImage image_;
    QHash<QString, QImage> redactionCache_;
    MarkShadowCache shadowCache_;
    std::function<double()> redactionNoise_;
    std::optional<marrowdeck::ClipboardItem> source_;
    double pixelsPerPoint_;
    QList<Mark> marks_;
    std::optional<QRectF> crop_;
    double border_ = 0;
    BorderStyle borderStyle_ = BorderStyle::white;
    MarkupTool tool_ = MarkupTool::arrow;
    MarkupColor color_ = MarkupColor::red;
    MarkSize size_ = MarkSize::medium;
    std::optional<QString> selectedID_;
    std::optional<QString> editingTextID_;
    QString textDraft_;
    std::optional<QRectF> pendingCrop_;
    bool confirmingDiscard_ = false;
    QList<Snapshot> undoStack_;
    QList<Snapshot> redoStack_;
    MarkupTool toolBeforeCrop_ = MarkupTool::arrow;
};

}  // namespace stashwell
