#pragma once
// The markup guide's pictures, made on the spot: a made-up screenshot of an
// application window (title bar, sidebar, heading, text lines, an e-mail
// line and a blue "Book a call" button), a finished example on it, and one
// small sample per tool. The guide renders them with the export, so they
// show exactly what the editor makes.
#include <QImage>
#include <QRectF>

#include <memory>
#include <optional>

#include "markup/MarkupDocument.h"

namespace stashwell {

struct ToolSample {
    std::unique_ptr<MarkupDocument> document;
    // The part of the sample the guide's tile frames, in fractions of the
    // image's width and height.
    std::optional<QRectF> focus;
};

QImage makeSampleScreenshot(int width, int height);
// The guide's example, with steps, a box and arrow on the button, the
// e-mail blurred and a note in a white border; the guide asks for 1200 × 720.
std::unique_ptr<MarkupDocument> makeGuideSampleDocument(int width, int height);
// The sample of one tool, on a 600 × 360 screenshot.
ToolSample makeToolSample(MarkupTool tool);

}  // namespace stashwell
