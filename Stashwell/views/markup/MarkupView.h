#pragma once
// The markup editor's screen, filling the palette while the user marks up a
// screenshot: a bar of tools, colours, sizes, the border and undo at the
// top, the canvas in the middle, and at the bottom the tool's hint (or the
// border's controls, or the discard warning) beside the buttons that finish.
// It keeps no state: every control shows a field of the editor or its
// document and calls one of the editor's operations, or the host's. Keys
// reach the palette's own key handling, not this screen; its texts only
// name them.
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

#include "markup/MarkupTool.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QToolButton;

namespace stashwell {

class MarkupCanvas;
class MarkupDocument;
class MarkupEditor;
class MarkupEditorHost;
class MarkupSwatchButton;

class MarkupView : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 760;
    static constexpr int height = 480;
    // The steps of the border slider over its range.
    static constexpr int sliderSteps = 1000;

    // Takes the host, which lives as long as the screen.
    MarkupView(MarkupEditor& editor, std::unique_ptr<MarkupEditorHost> host, QWidget* parent = nullptr);
    ~MarkupView() override;

    MarkupEditor& editor() const { return editor_; }
    MarkupCanvas* canvas() const { return canvas_; }
    QToolButton* toolButton(MarkupTool tool) const;
    MarkupSwatchButton* colorButton(MarkupColor color) const;
    MarkupSwatchButton* sizeButton(MarkSize size) const;
    MarkupSwatchButton* borderStyleButton(BorderStyle style) const;
    QToolButton* borderButton() const { return border_; }
    QToolButton* undoButton() const { return undo_; }
    QToolButton* redoButton() const { return redo_; }
    QToolButton* closeButton() const { return close_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* pasteButton() const { return paste_; }
    QPushButton* resetCropButton() const { return resetCrop_; }
    QSlider* borderSlider() const { return slider_; }
    // What the bottom bar leads with: "discard", "border" or "hint".
    QString leadingElement() const;
    QString hintText() const;

    // Checkpoints, then sets the border style.
    void selectBorderStyle(BorderStyle style);
    // Checkpoints and removes the crop, when there is one.
    void resetCrop();

private:
    QWidget* buildTopBar();
    QWidget* buildBottomBar();
    void refresh();
    void refreshPaste();
    void setBorderFromSlider(int value);

    MarkupEditor& editor_;
    MarkupDocument& document_;
    std::unique_ptr<MarkupEditorHost> host_;
    MarkupCanvas* canvas_ = nullptr;
    QToolButton* close_ = nullptr;
    QList<QToolButton*> tools_;
    QList<MarkupSwatchButton*> colors_;
    QList<MarkupSwatchButton*> sizes_;
    QList<MarkupSwatchButton*> borderStyles_;
    QToolButton* border_ = nullptr;
    QToolButton* undo_ = nullptr;
    QToolButton* redo_ = nullptr;
    QStackedWidget* leading_ = nullptr;
    QLabel* hint_ = nullptr;
    QSlider* slider_ = nullptr;
    QPushButton* resetCrop_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* paste_ = nullptr;
    QLabel* pasteLabel_ = nullptr;
    bool refreshing_ = false;
    // What the tool buttons and the Border button were last drawn for.
    std::optional<MarkupTool> shownTool_;
    std::optional<bool> shownBordered_;
};

}  // namespace stashwell
