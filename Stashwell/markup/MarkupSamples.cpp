/*
 * Builds the guide's demonstration material in three stages: a window is painted as a plain image,
 * the image is wrapped in a document, and marks are placed on it. SampleLayout is shared between
 * the painting and the marking, both given the same width and height, so the marks land on the
 * heading, e-mail line and button actually drawn. Mark positions are in image pixels, while a tool
 * sample's focus is in fractions. Every mark goes through named() before it reaches a document,
 * which gives it an id and its look.
 */
#include "markup/MarkupSamples.h"

#include <QColorSpace>
#include <QPainter>
#include <QUuid>

#include <algorithm>

#include "markup/MarkText.h"

namespace stashwell {

namespace {

// The made-up window's layout, in fractions of its width and height.
struct SampleLayout {
    // These must be the size of the screenshot being marked. At 600 × 360 the button is 156 × 43.2
    // pixels with its top left at (180, 237.6).
    double w, h;
    QRectF heading() const { return {0.3 * w, 0.22 * h, 0.42 * w, 0.07 * h}; }
    QRectF emailLine() const { return {0.3 * w, 0.46 * h, 0.36 * w, 0.09 * h}; }
    QRectF callButton() const { return {0.3 * w, 0.66 * h, 0.26 * w, 0.12 * h}; }
};

const QString sampleEmail = QStringLiteral("mia.berg@acme.io");

QColor grey(double white) { return QColor::fromRgbF(float(white), float(white), float(white)); }

// Rounds to whole pixels and never goes below 1, since Qt refuses a pixel size of 0: 0.62 * 0.09 *
// 360 = 20.088 gives 20.
QFont sampleFont(double pixelSize, QFont::Weight weight) {
    QFont font(MarkText::labelFamily);
    font.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    font.setWeight(weight);
    return font;
}

// The id is new on each call, so building the same sample twice gives marks with different ids.
Mark named(Mark mark, MarkupColor color = MarkupColor::red, MarkSize size = MarkSize::medium) {
    mark.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    mark.color = color;
    mark.size = size;
    return mark;
}

std::unique_ptr<MarkupDocument> sampleDocument(int width, int height) {
    return std::make_unique<MarkupDocument>(makeSampleScreenshot(width, height), std::nullopt, 2);
}

// Grows each side, so the width gains twice dx: the 156 × 43.2 button grown by 10 and 8 becomes
// 176 × 59.2.
QRectF grownBy(const QRectF& r, double dx, double dy) { return r.adjusted(-dx, -dy, dx, dy); }

}  // namespace

// Positions follow the width and height separately, but corner radii and the cross follow s, a
// hundredth of the shorter side, so they keep their shape in any proportions. Both sizes must be
// positive, or the image is null and cannot be painted on.
QImage makeSampleScreenshot(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    const double W = width, H = height, s = std::min(W, H) / 100;
    const SampleLayout layout{W, H};
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const auto rounded = [&](const QRectF& r, double radius, const QColor& fill) {
        p.setBrush(fill);
        p.drawRoundedRect(r, radius, radius);
    };
    // This must come first and cover everything: a new QImage's pixels are uninitialised.
    p.fillRect(QRectF(0, 0, W, H), grey(0.985));
    // A plain title bar, as this desktop's windows have: a grey close
    // cross at its right end, no coloured buttons.
    p.fillRect(QRectF(0, 0, W, 0.11 * H), grey(0.93));
    // Half the title bar's height, so the cross is centred in it. At 1200 × 720, s is 7.2, the
    // centre is (1167.6, 39.6) and each arm reaches 7.92 pixels both across and down.
    const QPointF close(W - 4.5 * s, 0.055 * H);
    p.setPen(QPen(grey(0.45), std::max(1.0, 0.35 * s), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(close + QPointF(-1.1 * s, -1.1 * s), close + QPointF(1.1 * s, 1.1 * s));
    p.drawLine(close + QPointF(-1.1 * s, 1.1 * s), close + QPointF(1.1 * s, -1.1 * s));
    // Without this the rounded shapes below would be outlined with the cross's pen.
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 0.11 * H, 0.22 * W, 0.89 * H), grey(0.955));
    // The exact comparison of doubles holds because y comes from the same literal 0.3; the second
    // row is thus the darker one, like a selected entry.
    for (double y : {0.2, 0.3, 0.4, 0.5, 0.6})
        rounded(QRectF(0.03 * W, y * H, 0.14 * W, 0.035 * H), s, grey(y == 0.3 ? 0.78 : 0.86));
    rounded(layout.heading(), s, grey(0.25));
    rounded(QRectF(0.3 * W, 0.34 * H, 0.55 * W, 0.03 * H), 0.6 * s, grey(0.82));
    rounded(QRectF(0.3 * W, 0.39 * H, 0.46 * W, 0.03 * H), 0.6 * s, grey(0.82));
    rounded(layout.callButton(), 1.6 * s, markupColorValue(MarkupColor::blue));

    const QRectF email = layout.emailLine();
    const QFont emailFont = sampleFont(0.62 * 0.09 * H, QFont::Medium);
    p.setFont(emailFont);
    p.setPen(grey(0.2));
    // drawText with a point takes the baseline, so the font's ascent is added to the top of the
    // text, a tenth of the line's height below the line's top.
    p.drawText(QPointF(email.left(), email.top() + 0.009 * H + QFontMetricsF(emailFont).ascent()),
               sampleEmail);

    p.setFont(sampleFont(0.4 * 0.12 * H, QFont::DemiBold));
    p.setPen(Qt::white);
    p.drawText(layout.callButton(), Qt::AlignCenter, QStringLiteral("Book a call"));
    p.end();
    return image;
}

// The marks' offsets are fixed pixels and do not scale with the layout. At 1200 × 720 the button
// ends at x = 672, its box at 686, and the arrow's second point lies at 696, just clear of the
// box.
std::unique_ptr<MarkupDocument> makeGuideSampleDocument(int width, int height) {
    auto doc = sampleDocument(width, height);
    const SampleLayout layout{double(width), double(height)};
    const QRectF button = layout.callButton(), heading = layout.heading();
    doc->setMarks({
        named(Mark::blur(grownBy(layout.emailLine(), 8, 4))),
        named(Mark::box(grownBy(button, 14, 12))),
        named(Mark::arrow(QPointF(0.8 * width, 0.9 * height),
                          QPointF(button.right() + 24, button.center().y() + 6))),
        named(Mark::step(QPointF(heading.left() - 34, heading.center().y()), 1)),
        named(Mark::step(QPointF(button.left() - 34, button.center().y()), 2)),
    });
    // The border is set before the label is made, because the label's position reads it. A
    // negative y lies above the screenshot, within reach of the border: a border of 60 and a unit
    // of 2 would give -30 - 12 = -42.
    doc->setBorder(doc->defaultBorderWidth());
    QList<Mark> marks = doc->marks();
    marks.append(named(Mark::label(QPointF(0, -(doc->border() / 2) - 6 * doc->unit()),
                                   QStringLiteral("Move the call button higher")),
                       MarkupColor::black));
    doc->setMarks(marks);
    return doc;
}

// Only select and crop set a focus; the other tools leave it empty.
ToolSample makeToolSample(MarkupTool tool) {
    constexpr int width = 600, height = 360;
    ToolSample sample{sampleDocument(width, height), std::nullopt};
    MarkupDocument& doc = *sample.document;
    const SampleLayout layout{double(width), double(height)};
    const QRectF button = layout.callButton(), heading = layout.heading();
    const Mark buttonBox = named(Mark::box(grownBy(button, 10, 8)));
    switch (tool) {
        case MarkupTool::select: {
            doc.setMarks({buttonBox});
            // The bounds are in pixels and are divided by the image's size, x by the width and y
            // by the height: a left edge at 162 becomes 162 / 600 = 0.27.
            const QRectF f = grownBy(buttonBox.bounds(doc.unit()), 8, 8);
            sample.focus = QRectF(f.x() / width, f.y() / height, f.width() / width, f.height() / height);
            break;
        }
        case MarkupTool::arrow:
            doc.setMarks({named(Mark::arrow(QPointF(0.82 * width, 0.92 * height),
                                            QPointF(button.right() + 12, button.center().y())))});
            break;
        case MarkupTool::box:
            doc.setMarks({buttonBox});
            break;
        case MarkupTool::text:
            doc.setMarks({named(
                Mark::label(QPointF(button.right() + 16, button.top()), QStringLiteral("Make this green")),
                MarkupColor::red, MarkSize::large)});
            break;
        case MarkupTool::number: {
            // One shared x keeps the three steps in a column, at 180 - 22 = 158, while each y is
            // the middle of its own line.
            const double x = heading.left() - 22;
            doc.setMarks({named(Mark::step(QPointF(x, heading.center().y()), 1)),
                          named(Mark::step(QPointF(x, layout.emailLine().center().y()), 2)),
                          named(Mark::step(QPointF(x, button.center().y()), 3))});
            break;
        }
        case MarkupTool::blur:
            doc.setMarks({named(Mark::blur(grownBy(layout.emailLine(), 6, 3)))});
            break;
        case MarkupTool::highlight:
            doc.setMarks({named(Mark::highlight({QPointF(heading.left(), heading.center().y()),
                                                 QPointF(heading.right(), heading.center().y())}),
                                MarkupColor::yellow, MarkSize::large)});
            break;
        case MarkupTool::crop:
            // Starts right of the sidebar, which ends at 0.22, and below the title bar, which ends
            // at 0.11. The document itself gets neither marks nor a crop here.
            sample.focus = QRectF(0.24, 0.15, 0.66, 0.72);
            break;
    }
    return sample;
}

}  // namespace stashwell
