#pragma once
// The markup of one screenshot: the screenshot, its marks, crop and border,
// and the undo history of these. The editor (MarkupEditor) changes it
// through its tools; the picture (MarkupPicture) draws and exports it.
//
// All geometry is in image pixels of the screenshot, origin at the top left,
// y growing downward. Each property has its own change signal, emitted only
// when the value changed. Undo works by whole-state snapshots taken before
// each change. Main thread only.
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "markup/Mark.h"
#include "markup/MarkupTool.h"

namespace stashwell {

class MarkupDocument : public QObject {
    Q_OBJECT

public:
    static constexpr int maxUndoStates = 200;

    // One undo state: what undo and redo restore (never the editor's state).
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
    // Puts `mark` in place of the mark with its id; no undo step.
    void replaceMark(const Mark& mark);
    // None: the whole image.
    const std::optional<QRectF>& crop() const { return crop_; }
    void setCrop(const std::optional<QRectF>& crop);
    // Border width in pixels around the crop (or image); 0 means none.
    double border() const { return border_; }
    void setBorder(double border);
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);

    // --- Derived values ---------------------------------------------------------
    // max(2.5, longer side of the crop or image / 340): every stroke, badge,
    // font and shadow of a mark is a multiple of it.
    double unit() const;
    double defaultBorderWidth() const;
    // The upper bound of the border control and of the border after a crop.
    double maxBorderWidth() const;
    QRectF imageRect() const { return QRectF(0, 0, image_.width(), image_.height()); }
    // The part of the screenshot kept: the crop, or the whole image.
    QRectF keptArea() const { return crop_ ? *crop_ : imageRect(); }
    // The kept area grown by the border: the finished picture's extent.
    QRectF framedArea() const;
    bool hasEdits() const { return !marks_.isEmpty() || crop_ || border_ > 0; }
    std::optional<Mark> markWithID(const QString& id) const;
    int nextStepNumber() const;
    // The topmost mark within `tolerance` pixels of `point`.
    std::optional<Mark> hitTest(QPointF point, double tolerance) const;

    // --- Undo ---------------------------------------------------------------------
    const QList<Snapshot>& undoStack() const { return undoStack_; }
    const QList<Snapshot>& redoStack() const { return redoStack_; }
    Snapshot currentSnapshot() const { return {marks_, crop_, border_, borderStyle_}; }
    // Records the current state as an undo step and empties redo.
    void checkpoint();
    // Removes the newest undo step when it equals the current state: a click
    // or a drag that changed nothing leaves no empty step.
    void dropUnchangedCheckpoint();
    void undo();
    void redo();

signals:
    void marksChanged();
    void cropChanged();
    void borderChanged();
    void borderStyleChanged();
    // The undo or redo stack changed.
    void historyChanged();

private:
    void apply(const Snapshot& snapshot);

    QImage image_;
    std::optional<marrowdeck::ClipboardItem> source_;
    double pixelsPerPoint_;
    QList<Mark> marks_;
    std::optional<QRectF> crop_;
    double border_ = 0;
    BorderStyle borderStyle_ = BorderStyle::white;
    QList<Snapshot> undoStack_;
    QList<Snapshot> redoStack_;
};

}  // namespace stashwell
