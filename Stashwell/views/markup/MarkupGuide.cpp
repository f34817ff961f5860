#include "views/markup/MarkupGuide.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "foundation/KeyCaps.h"
#include "markup/MarkupPicture.h"
#include "markup/MarkupSamples.h"
#include "palette/PaletteShortcuts.h"
#include "platform/Symbols.h"
#include "views/kit/AccentColor.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/Theme.h"
#include "views/markup/CropShade.h"
#include "views/markup/MarkupNames.h"

namespace stashwell {

namespace {

QString tileCaption(MarkupTool tool) {
    switch (tool) {
        case MarkupTool::select:
            return QStringLiteral("Click a mark to move or resize it");
        case MarkupTool::arrow:
            return QStringLiteral("Point at what matters");
        case MarkupTool::box:
            return QStringLiteral("Circle a button or area");
        case MarkupTool::text:
            return QStringLiteral("Write a note anywhere");
        case MarkupTool::number:
            return QStringLiteral("Steps count 1, 2, 3 on their own");
        case MarkupTool::blur:
            return QStringLiteral("Hide emails and private details for good");
        case MarkupTool::highlight:
            return QStringLiteral("Mark a line of text");
        case MarkupTool::crop:
            return QStringLiteral("Keep only the part you need");
    }
    return {};
}

QHash<QString, QImage>& imageCache() {
    static QHash<QString, QImage> cache;
    return cache;
}

int renderedCount = 0;

QString tileKey(MarkupTool tool) { return QStringLiteral("tile-") + markupToolRawValue(tool); }

// A rendered picture scaled to the width it is given, at half its pixels in
// points at most, with rounded corners, a thin border and an optional focus
// marker.
class GuidePicture : public QWidget {
public:
    GuidePicture(QImage image, double radius, double maxWidth, std::optional<QRectF> focus, bool dimOutside,
                 QWidget* parent)
        : QWidget(parent),
          image_(std::move(image)),
          radius_(radius),
          maxWidth_(maxWidth),
          focus_(focus),
          dimOutside_(dimOutside) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setMaximumWidth(int(maxWidth_));
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override {
        return int(
            std::lround(std::min<double>(w, maxWidth_) * image_.height() / std::max(1, image_.width())));
    }
    QSize sizeHint() const override {
        const int w = int(std::min(maxWidth_, image_.width() / 2.0));
        return QSize(w, heightForWidth(w));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const double w = std::min<double>(width(), maxWidth_);
        const QRectF shown(0, 0, w, w * image_.height() / std::max(1, image_.width()));
        QPainterPath clip;
        clip.addRoundedRect(shown, radius_, radius_);
        p.save();
        p.setClipPath(clip);
        p.drawImage(shown, image_);
        if (focus_) {
            const QRectF f(focus_->x() * shown.width(), focus_->y() * shown.height(),
                           focus_->width() * shown.width(), focus_->height() * shown.height());
            if (dimOutside_) {
                paintCropShade(p, shown, f, 1.2);
            } else {
                QPen dashed(accentColor(), 1);
                dashed.setDashPattern({3, 2});
                p.setPen(dashed);
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(f, 3, 3);
            }
        }
        p.restore();
        p.setPen(QPen(Theme::of(*this).primaryAt(0.1), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(shown.adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    }

private:
    QImage image_;
    double radius_;
    double maxWidth_;
    std::optional<QRectF> focus_;
    bool dimOutside_;
};

}  // namespace

std::optional<QImage> guideImage(const QString& key) {
    if (const auto cached = imageCache().constFind(key); cached != imageCache().constEnd()) return *cached;
    QImage image;
    if (key == QStringLiteral("full")) {
        image = MarkupPicture(*makeGuideSampleDocument(1200, 720)).renderImage();
    } else {
        for (MarkupTool tool : allMarkupTools())
            if (tileKey(tool) == key) image = MarkupPicture(*makeToolSample(tool).document).renderImage();
    }
    if (image.isNull()) return std::nullopt;
    ++renderedCount;
    imageCache().insert(key, image);
    return image;
}

int guideImagesRendered() { return renderedCount; }

ToolTile::ToolTile(MarkupTool tool, QWidget* parent) : QWidget(parent), tool_(tool) {
    const MarkupToolLook look = markupToolLook(tool);
    const QString caption = tileCaption(tool);
    const Theme& theme = Theme::of(*this);
    setAccessibleName(look.title + QStringLiteral(", ") + caption);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    if (const std::optional<QImage> image = guideImage(tileKey(tool))) {
        const ToolSample sample = makeToolSample(tool);
        column->addWidget(new GuidePicture(*image, 6, 1e6, sample.focus, tool == MarkupTool::crop, this));
    }
    auto* header = new QHBoxLayout();
    header->setSpacing(5);
    auto* letter = new QLabel(QString(markupToolKeyLetter(tool)), this);
    letter->setFont(Theme::font(10.5, QFont::Bold));
    letter->setAlignment(Qt::AlignCenter);
    letter->setFixedSize(17, 17);
    letter->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 4px; color: %2;")
            .arg(theme.primaryAt(0.09).name(QColor::HexArgb), theme.primary().name(QColor::HexArgb)));
    header->addWidget(letter);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbols::icon(look.symbol, theme.primary()).pixmap(11, 11));
    header->addWidget(symbol);
    auto* title = wrappingLabel(this, look.title, Theme::font(12, QFont::DemiBold), theme.primary());
    title->setWordWrap(false);
    header->addWidget(title);
    header->addStretch(1);
    column->addLayout(header);
    column->addWidget(wrappingLabel(this, caption, Theme::font(11), theme.secondary()));
    column->addStretch(1);
}

MarkupGuide::MarkupGuide(int columns, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("markupGuide"));
    const Theme& theme = Theme::of(*this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(14);
    column->addWidget(wrappingLabel(
        this,
        QStringLiteral("Draw on a screenshot before you send it: arrows, boxes, steps, notes, blur "
                       "or crop. Print Screen then Ctrl+V still pastes the screenshot straight "
                       "away, untouched."),
        Theme::font(13), theme.secondary()));

    auto* steps = new QHBoxLayout();
    steps->setSpacing(6);
    const struct {
        QString keys;
        const char* title;
    } stepTexts[] = {{QStringLiteral("Print Screen"), "Take a screenshot"},
                     {keyText(PaletteShortcut::markUp), "Open Mark Up"},
                     {QStringLiteral("A R T N B"), "Draw"},
                     {keyText(PaletteShortcut::saveMarkup) + QStringLiteral("  ") + keycap::returnKey,
                      "Save & copy, or paste"}};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto* chevron = new QLabel(this);
            chevrons_.append(chevron);
            steps->addWidget(chevron);
        }
        auto* tile = new QWidget(this);
        tile->setObjectName(QStringLiteral("guideStep"));
        tile->setMinimumHeight(54);
        tile->setAttribute(Qt::WA_StyledBackground);
        tile->setStyleSheet(QStringLiteral("#guideStep { background: %1; border-radius: 8px; }")
                                .arg(theme.primaryAt(0.05).name(QColor::HexArgb)));
        auto* stack = new QVBoxLayout(tile);
        stack->setContentsMargins(6, 7, 6, 7);
        stack->setSpacing(3);
        auto* keys =
            wrappingLabel(tile, stepTexts[i].keys, Theme::font(13, QFont::DemiBold), theme.primary());
        keys->setAlignment(Qt::AlignCenter);
        auto* title =
            wrappingLabel(tile, QString::fromUtf8(stepTexts[i].title), Theme::font(10.5), theme.secondary());
        title->setAlignment(Qt::AlignCenter);
        stack->addWidget(keys);
        stack->addWidget(title);
        steps->addWidget(tile, 1);
    }
    column->addLayout(steps);
    drawChevrons();

    if (const std::optional<QImage> example = guideImage(QStringLiteral("full"))) {
        auto* picture = new GuidePicture(*example, 8, 440, std::nullopt, false, this);
        picture->setAccessibleName(QStringLiteral(
            "Example: a screenshot with numbered steps, a box and arrow on a button, a blurred email "
            "address and a note written in a white border"));
        column->addWidget(picture);
        column->addWidget(
            wrappingLabel(this,
                          QStringLiteral("Example: steps 1 and 2, a box and arrow on the button, the email "
                                         "blurred, and a note in the border."),
                          Theme::captionFont(), theme.tertiary()));
    }

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    for (MarkupTool tool : allMarkupTools()) {
        auto* tile = new ToolTile(tool, this);
        const int index = int(tiles_.size());
        grid->addWidget(tile, index / columns, index % columns, Qt::AlignTop);
        tiles_.append(tile);
    }
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
    column->addLayout(grid);

    auto* reference = new QVBoxLayout();
    reference->setSpacing(5);
    const struct {
        QString keys;
        const char* description;
    } rows[] = {
        {"Border",
         "Adds space around the screenshot for notes. Drag the slider to make it thinner or thicker; pick "
         "white, dark or accent."},
        {"Crop only", "Took too much? Press C, drag around the part to keep, then Ctrl+S. No marks needed."},
        {"1 – 6", "Colors: red, yellow, green, blue, black, white"},
        {"Move, resize",
         "Click a mark to select it, drag to move, drag its dots to resize, arrow keys to nudge"},
        {"Edit text", "Double-click a text note"},
        {QStringLiteral("⌫ · ") + keyText(PaletteShortcut::undo) + QStringLiteral(" · ") +
             keyText(PaletteShortcut::redo),
         "Delete the selected mark · undo · redo"},
        {keyText(PaletteShortcut::saveMarkup),
         "Save & copy: saved next to the original and on your clipboard, ready for Ctrl+V"},
        {keycap::returnKey, "Paste straight into the app you were using"},
        {keycap::escape, "Close; with changes, press esc twice to discard"},
    };
    for (const auto& row : rows) {
        auto* line = new QHBoxLayout();
        auto* keys = wrappingLabel(this, row.keys, Theme::font(12, QFont::DemiBold), theme.primary());
        keys->setFixedWidth(110);
        keys->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->addWidget(keys, 0, Qt::AlignTop);
        line->addWidget(
            wrappingLabel(this, QString::fromUtf8(row.description), Theme::font(12), theme.secondary()), 1);
        reference->addLayout(line);
    }
    column->addLayout(reference);
}

void MarkupGuide::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) drawChevrons();
}

void MarkupGuide::drawChevrons() {
    const QColor colour = Theme::of(*this).tertiary();
    for (QLabel* chevron : chevrons_)
        chevron->setPixmap(symbols::icon(QStringLiteral("chevron.right"), colour).pixmap(10, 10));
}

}  // namespace stashwell
