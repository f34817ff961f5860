#pragma once
// The markup editor's document: the screenshot being marked up, its marks,
// crop and border, the current tool and colour, and the undo history.
// Stand-in of the markup subsystem: holds and edits the state the palette's
// keys reach; the export renders the image with its crop, the drawing of the
// marks comes with the editor.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "markup/Mark.h"

namespace stashwell {

class MarkupDocument : public QObject {
    Q_OBJECT

public:
    static constexpr int maxUndoStates = 200;

    MarkupDocument(QImage image, std::optional<marrowdeck::ClipboardItem> source, double pixelsPerPoint,
                   QObject* parent = nullptr);

    const QImage& image() const { return image_; }
    const std::optional<marrowdeck::ClipboardItem>& source() const { return source_; }
    double pixelsPerPoint() const { return pixelsPerPoint_; }

    MarkupTool tool() const { return tool_; }
    MarkupColor color() const { return color_; }
    const QList<Mark>& marks() const { return marks_; }
    const std::optional<QRectF>& crop() const { return crop_; }
    bool hasBorder() const { return border_; }

    const std::optional<QString>& selectedID() const { return selectedID_; }
    void setSelectedID(const std::optional<QString>& id);
    const std::optional<QString>& editingTextID() const { return editingTextID_; }
    // The text of the mark being typed.
    const QString& textDraft() const { return textDraft_; }
    void setTextDraft(const QString& text);
    // While true the editor asks for a second Escape to discard the edits.
    bool confirmingDiscard() const { return confirmingDiscard_; }
    void setConfirmingDiscard(bool confirming);

    // A mark, a crop or a border.
    bool hasEdits() const { return !marks_.isEmpty() || crop_ || border_; }
    std::optional<Mark> selectedMark() const;

    // Adds a mark as one undo step and selects it.
    void add(const Mark& mark);
    // Starts typing in a text mark.
    void beginTextEditing(const QString& id);
    void setCrop(const std::optional<QRectF>& crop);
    void setBorder(bool border);

    // Pushes the current state on the undo stack and empties the redo stack.
    void checkpoint();
    void undo();
    void redo();
    // Ends typing: the trimmed text goes into the mark, or the mark goes
    // when the text is empty.
    void commitTextDraft();
    void replaceMark(const Mark& mark);
    void deleteSelection();
    // Recolours the selected mark too, as one undo step.
    void setColor(MarkupColor color);
    // Ends typing; entering crop remembers the tool used before and clears
    // the selection.
    void setTool(MarkupTool tool);
    void cancelCrop();

    // The rendered document as PNG; none when it cannot be encoded.
    std::optional<QByteArray> exportPNG();

signals:
    void changed();

private:
    struct State {
        QList<Mark> marks;
        std::optional<QRectF> crop;
        bool border = false;
    };
    State state() const { return {marks_, crop_, border_}; }
    void restore(const State& state);

    QImage image_;
    std::optional<marrowdeck::ClipboardItem> source_;
    double pixelsPerPoint_;
    MarkupTool tool_ = MarkupTool::arrow;
    MarkupTool toolBeforeCrop_ = MarkupTool::arrow;
    MarkupColor color_ = MarkupColor::red;
    QList<Mark> marks_;
    std::optional<QRectF> crop_;
    bool border_ = false;
    std::optional<QString> selectedID_;
    std::optional<QString> editingTextID_;
    QString textDraft_;
    bool confirmingDiscard_ = false;
    QList<State> undoStack_;
    QList<State> redoStack_;
};

}  // namespace stashwell
