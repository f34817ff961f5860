#pragma once
// The picture of a markup document: its drawing on a painter, the bitmap of
// its canvas and the PNG data that the editor exports. It keeps what is
// costly to draw again, the blurred regions' patches and the marks' shadows,
// each in its own cache. Main thread only.
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <optional>

#include "markup/MarkShadowCache.h"
#include "markup/RedactionCache.h"

namespace stashwell {

class MarkupDocument;

class MarkupPicture {
public:
    // What is drawn: the finished picture (the crop grown by the border), or
    // the whole screenshot without a border, as the crop tool shows it.
    enum class Framing { finished, wholeImage };

    explicit MarkupPicture(const MarkupDocument& document);

    // The area drawn and exported with `framing`.
    QRectF canvasRect(Framing framing = Framing::finished) const;
    // Draws the document on a painter whose user space is image pixels,
    // leaving out the mark `excluding` (a label being typed in a field).
    void draw(QPainter& painter, Framing framing = Framing::finished,
              const std::optional<QString>& excluding = std::nullopt);
    // The canvas rectangle drawn into a bitmap; null when it is empty or
    // cannot be made.
    QImage renderImage(Framing framing = Framing::finished);
    // The rendered image as PNG whose physical size records the pixels per
    // point; none when it cannot be made.
    std::optional<QByteArray> pngData(Framing framing = Framing::finished);

    RedactionCache& redactions() { return redactions_; }
    const MarkShadowCache& shadows() const { return shadows_; }

private:
    const MarkupDocument& document_;
    RedactionCache redactions_;
    MarkShadowCache shadows_;
};

}  // namespace stashwell
