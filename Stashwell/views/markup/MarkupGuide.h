#pragma once
// The how-to page of the markup editor, shown in the settings' guide: the
// flow in four steps, a finished example and one tile per tool, each drawn
// by the markup renderer itself from the sample documents, and a list of
// the editor's mouse and key actions.
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

#include "markup/MarkupTool.h"

class QLabel;

namespace stashwell {

// The rendered pictures of the guide, made once per process: "full" for the
// example, "tile-" and the tool's name for each tile. None when the sample
// cannot be rendered.
std::optional<QImage> guideImage(const QString& key);
// How many pictures have been rendered so far.
int guideImagesRendered();

class ToolTile : public QWidget {
    Q_OBJECT

public:
    explicit ToolTile(MarkupTool tool, QWidget* parent = nullptr);
    MarkupTool tool() const { return tool_; }

private:
    MarkupTool tool_;
};

class MarkupGuide : public QWidget {
    Q_OBJECT

public:
    // `columns`: the columns of the tool grid (the settings page gives four).
    explicit MarkupGuide(int columns = 4, QWidget* parent = nullptr);

    QList<ToolTile*> tiles() const { return tiles_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // The arrows between the steps, drawn again in the colours of a new
    // appearance: a faint picture's own colour does not tell which text
    // colour it was drawn in.
    void drawChevrons();

    QList<ToolTile*> tiles_;
    QList<QLabel*> chevrons_;
};

}  // namespace stashwell
