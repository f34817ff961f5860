/*
 * Measures and paints the rows of the result list. The size hint, the row's own rectangle and the
 * painting share one geometry, so padding, header and row height have to agree between them.
 * Painting a row picks a leading picture, places the trailing marks from the right edge inwards,
 * and gives the title and subtitle the width left between. Thumbnails, application icons, tinted
 * symbols and laid-out lines are cached, since the same rows are painted again and again. The
 * tooltip code repeats the trailing layout to find the folder mark under the pointer.
 */
#include "views/list/ResultRowDelegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QToolTip>

#include <cmath>

#include "MarrowdeckCore/TextTools/ColorValue.h"
#include "palette/AppIcons.h"
#include "palette/SearchSession.h"
#include "palette/SensitiveBlur.h"
#include "platform/Clock.h"
#include "platform/Symbols.h"
#include "services/ImageStore.h"
#include "views/kit/ItemTintColor.h"
#include "views/kit/KeyHint.h"
#include "views/kit/SavedKindStyle.h"
#include "views/kit/SymbolTile.h"
#include "views/kit/Theme.h"
#include "views/list/ResultListModel.h"

namespace stashwell {

namespace {

// Entries go into the cache at the default cost of one, so this limit is a number of pictures and
// not of bytes.
constexpr int thumbnailCacheRows = 600;
// A title and a subtitle for each of the rows a list holds, twice over.
constexpr int laidOutLineCacheEntries = 1200;
constexpr double thumbnailRadius = 6;
// A fraction of the swatch's side, not a length: a side of 20 gives a radius of 4.4.
constexpr double swatchCorner = 0.22;
// Symbols are drawn in squares as wide as their point size.
constexpr int rowSymbolSide = 16;
constexpr int markSide = 10;
constexpr int chevronSide = 11;
constexpr int badgeSymbolSide = 8;
constexpr int trailingSpacing = 6;
constexpr int minimumGap = 4;
constexpr int headerSide = 10;  // left and right padding of a section header
constexpr int headerBelow = 4;

QColor white(double opacity = 1) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// The height a header adds above its row, zero without one. The first row takes 4 above the title
// because the list's own padding is already there; later headers take 12 to stand apart from the
// group before. paintRow() uses the same two numbers and must change with them.
int sectionHeight(const ResultRow& row) {
    if (!row.section) return 0;
    const int above = row.index == 0 ? 4 : 12;
    return above + QFontMetrics(Theme::captionBoldFont()).height() + headerBelow +
           ResultRowDelegate::rowSpacing;
}

QRectF centred(const QRectF& frame, double side) {
    return QRectF(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
}

}  // namespace

ResultRowDelegate::ResultRowDelegate(ResultListModel& rows, const SensitiveBlur& blur, ImageStore& images,
                                     AppIcons& icons, QObject* parent)
    : QStyledItemDelegate(parent),
      rows_(rows),
      blur_(blur),
      images_(images),
      icons_(icons),
      thumbnails_(thumbnailCacheRows),
      laidOutTexts_(laidOutLineCacheEntries) {}

// The part of the item's rectangle that is the row itself, without list padding, header or the gap
// below. The selection background, the marks and the tooltip's target are all placed from it.
QRect ResultRowDelegate::rowRect(const ResultRow& row, const QRect& itemRect) {
    const int top = itemRect.top() + (row.index == 0 ? listPadding : 0) + sectionHeight(row);
    return QRect(itemRect.left() + listPadding, top, itemRect.width() - 2 * listPadding, rowHeight);
}

QSize ResultRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rows_.rowCount()) return {};
    const ResultRow& row = rows_.rowAt(index.row());
    // Mirrors rowRect(): what that skips at the top is added here, plus the space below. The last
    // row ends in the list's padding instead of the row spacing, and a lone row gets the padding
    // at both ends.
    const int height = (row.index == 0 ? listPadding : 0) + sectionHeight(row) + rowHeight +
                       (row.isLast ? listPadding : rowSpacing);
    return {option.rect.width() > 0 ? option.rect.width() : 2 * listPadding, height};
}

// Returns the item's picture cropped to a rounded square, or a null pixmap when there is no image.
// The blur's version is part of the key, so a new version misses the old entries and reads the
// picture again, while the old ones are left for the cache to push out.
QPixmap ResultRowDelegate::thumbnail(const marrowdeck::ClipboardItem& item) const {
    const QString key = QString::fromStdString(item.id) + QLatin1Char('#') + QString::number(blur_.version());
    if (const QPixmap* cached = thumbnails_.object(key)) return *cached;
    ++thumbnailReads_;
    const QImage image = images_.thumbnail(item);
    QPixmap cut;
    if (!image.isNull()) {
        const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        // Rounded up to whole device pixels: a side of 25 at a ratio of 1.5 needs 37.5 and gets
        // 38.
        const int pixels = int(std::ceil(pictureSide * ratio));
        // The shorter side fills the square and the longer one overflows. For a square of 64, an
        // image of 400 by 200 becomes 128 by 64 and is drawn at x = -32, losing 32 pixels on
        // either side.
        const QImage filled =
            image.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QImage square(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::transparent);
        QPainter painter(&square);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, pixels, pixels), thumbnailRadius * ratio, thumbnailRadius * ratio);
        painter.setClipPath(clip);
        painter.drawImage(QPointF((pixels - filled.width()) / 2.0, (pixels - filled.height()) / 2.0), filled);
        painter.end();
        cut = QPixmap::fromImage(square);
        // Makes the pixmap measure in points again, so it is drawn at picture size and not at its
        // pixel size.
        cut.setDevicePixelRatio(ratio);
    }
    // A null result is stored too, so an item without a readable image is not read again at every
    // repaint. The cache owns its copy and may delete it on a later insertion, which is why
    // callers receive a pixmap by value.
    thumbnails_.insert(key, new QPixmap(cut));
    return cut;
}

QPixmap ResultRowDelegate::appIcon(const QString& bundleID) const {
    if (const auto cached = appIcons_.constFind(bundleID); cached != appIcons_.constEnd()) return *cached;
    const auto icon = icons_.forBundleID(bundleID);
    // Misses are asked again (the application may be installed meanwhile).
    if (!icon) return {};
    const qreal ratio = icon->devicePixelRatio();
    // Scaled in device pixels to keep the icon sharp. The aspect ratio is ignored, so an icon that
    // is not square is stretched to fill the square.
    QPixmap scaled = icon->scaled(QSize(pictureSide, pictureSide) * ratio, Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    appIcons_.insert(bundleID, scaled);
    return scaled;
}

// Chooses the leading picture by precedence: folder, saved item, colour, image, application icon,
// then the plain symbol of the item's type. A step that cannot deliver falls through to the next,
// so an image without a thumbnail can still show its application's icon.
RowPicture ResultRowDelegate::picture(const ResultRow& row, const Theme& theme) const {
    using Kind = RowPicture::Kind;
    RowPicture picture;
    if (row.row.folder()) {
        picture.symbol = QStringLiteral("folder.fill");
        picture.tint = theme.blue();
        return picture;
    }
    if (const auto* saved = row.row.saved()) {
        picture.kind = Kind::tile;
        picture.symbol = QString::fromUtf8(marrowdeck::symbolName(saved->kind));
        picture.tint = savedkind::tint(saved->kind, theme);
        return picture;
    }
    const auto& item = *row.row.item();
    // The item's whole text has to pass as a hex colour, and it must also parse; otherwise it is
    // treated like other text.
    if (item.text && marrowdeck::ColorValue::isHexColor(*item.text)) {
        if (const auto color = marrowdeck::ColorValue::parseHex(*item.text)) {
            picture.kind = Kind::swatch;
            picture.tint = QColor(color->red, color->green, color->blue);
            return picture;
        }
    }
    if (item.isImage()) {
        if (QPixmap image = thumbnail(item); !image.isNull()) {
            picture.kind = Kind::thumbnail;
            picture.image = image;
            // The badge marks a picture for which the store holds a blurred copy.
            if (images_.hasBlurredCopy(item)) {
                picture.badgeSymbol = QStringLiteral("eye.slash.fill");
                picture.badgeColor = theme.orange();
            }
            return picture;
        }
    }
    const ItemInfo info = rows_.search().itemInfo(item);
    if (item.sourceBundleID) {
        if (QPixmap icon = appIcon(QString::fromStdString(*item.sourceBundleID)); !icon.isNull()) {
            picture.kind = Kind::appIcon;
            picture.image = icon;
            // The icon tells where the item came from, so its type moves into the badge.
            picture.badgeSymbol = info.symbol;
            picture.badgeColor = itemTintColor(info.tint, theme);
            return picture;
        }
    }
    picture.symbol = info.symbol;
    picture.tint = itemTintColor(info.tint, theme);
    return picture;
}

// Draws a symbol centred in the square, from a cache of glyphs already tinted and sized. Name,
// pixel size and colour are all in the key, because a change in one of them needs another pixmap:
// a side of 16 is 16 pixels at a ratio of 1 and 32 at a ratio of 2.
void ResultRowDelegate::drawSymbol(QPainter& painter, const QRectF& square, const QString& name,
                                   const QColor& color) const {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int pixels = int(std::ceil(std::min(square.width(), square.height()) * ratio));
    const QString key = name + QLatin1Char('|') + QString::number(pixels) + QLatin1Char('|') +
                        QString::number(color.rgba64(), 16);
    auto found = symbolImages_.constFind(key);
    if (found == symbolImages_.constEnd()) {
        QPixmap glyph = QPixmap::fromImage(symbols::image(name, pixels, color));
        glyph.setDevicePixelRatio(ratio);
        found = symbolImages_.insert(key, glyph);
    }
    // Tested after the insertion, so a name that yields no image is remembered and draws nothing.
    if (found->isNull()) return;
    const QSizeF size = found->deviceIndependentSize();
    painter.drawPixmap(
        QPointF(square.center().x() - size.width() / 2, square.center().y() - size.height() / 2), *found);
}

// Lays out the marks at the row's right end, from right to left: a chevron alone for a folder,
// otherwise hint, folder mark and pin, skipping those that do not apply. A mark that is not shown
// keeps a null rectangle, which paintRow() and helpEvent() test for.
ResultRowDelegate::Trailing ResultRowDelegate::trailing(const ResultRow& row, const QRect& rowRect,
                                                        bool hovering) const {
    Trailing parts;
    // QRect::right() is the last column inside the rectangle, so one is added to get the edge.
    int right = rowRect.right() + 1 - rowPadding;
    const int middle = rowRect.center().y();
    // Each call takes its space and moves the edge left. From an edge of 290, a hint 30 wide
    // starts at 260, the next edge is 254, and a folder mark of 10 starts at 244.
    const auto place = [&](int width, int height) {
        const QRect rect(right - width, middle - height / 2, width, height);
        right = rect.left() - trailingSpacing;
        return rect;
    };
    if (row.showsChevron()) {
        parts.chevron = place(chevronSide, chevronSide);
    } else {
        if (row.showsQuickPasteHint(hovering)) {
            const QStringList keys = row.quickPasteKeys();
            parts.hint = place(KeyHint::width(keys), QFontMetrics(KeyHint::font()).height());
        }
        if (row.showsFolderMark()) parts.folder = place(markSide, markSide);
        if (row.showsPin()) parts.pin = place(markSide, markSide);
    }
    // Takes back the spacing left after the last mark, which gives that mark's left edge: 244 in
    // the example above. With no marks it lies one spacing beyond the starting edge.
    parts.left = right + trailingSpacing;
    return parts;
}

// Hovering can bring in the key hint, which pushes the folder mark left, so the caller must pass
// the same hover state that the row was painted with.
QRect ResultRowDelegate::folderMarkRect(const ResultRow& row, const QRect& itemRect, bool hovering) const {
    return trailing(row, rowRect(row, itemRect), hovering).folder;
}

// Symbols, tiles and swatches return from their case. Thumbnails and application icons break out
// of the switch instead, to reach the badge drawn over them.
void ResultRowDelegate::paintPicture(QPainter& painter, const RowPicture& picture, const QRectF& frame,
                                     bool selected, const Theme& theme) const {
    using Kind = RowPicture::Kind;
    switch (picture.kind) {
        case Kind::symbol:
            drawSymbol(painter, centred(frame, rowSymbolSide), picture.symbol,
                       selected ? white() : picture.tint);
            return;
        case Kind::tile: {
            // SymbolTile's look, with the glyph from the cache.
            const double radius = SymbolTile::cornerRadius(frame.width());
            QPainterPath tile;
            tile.addRoundedRect(frame, radius, radius);
            painter.fillPath(tile, SymbolTile::fill(picture.tint, selected));
            drawSymbol(painter, centred(frame, SymbolTile::glyphSide(frame.width())), picture.symbol,
                       white());
            return;
        }
        case Kind::swatch: {
            const double radius = swatchCorner * frame.width();
            QPainterPath shape;
            shape.addRoundedRect(frame, radius, radius);
            painter.fillPath(shape, picture.tint);
            painter.setPen(QPen(theme.primaryAt(0.18), 1));
            // Half a point in, an outline one point wide lies wholly inside the frame. The radius
            // shrinks by the same half, so the curve follows the filled shape.
            painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
            return;
        }
        case Kind::thumbnail:
            painter.drawPixmap(frame.topLeft(), picture.image);
            painter.setPen(QPen(selected ? white(0.5) : theme.hairline(), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), thumbnailRadius - 0.5,
                                    thumbnailRadius - 0.5);
            break;
        case Kind::appIcon:
            painter.drawPixmap(frame.toRect(), picture.image);
            break;
    }
    if (picture.badgeSymbol.isEmpty()) return;
    // The badge overhangs the picture's bottom-right corner by 3 points.
    const QRectF badge(frame.right() - badgeSide + 3, frame.bottom() - badgeSide + 3, badgeSide, badgeSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(picture.badgeColor);
    painter.drawEllipse(badge);
    drawSymbol(painter, centred(badge, badgeSymbolSide), picture.badgeSymbol, white());
    // A translucent white ring, drawn last, sets the badge off from the picture beneath it.
    painter.setPen(QPen(white(0.8), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Uses the rectangle's left, top and width; the height comes from the font, so the caller may pass
// zero.
void ResultRowDelegate::paintSection(QPainter& painter, const RowSection& section, const QRect& rect,
                                     const Theme& theme) const {
    const QFont font = Theme::captionBoldFont();
    const QFontMetrics metrics(font);
    const QRect line(rect.left() + headerSide, rect.top(), rect.width() - 2 * headerSide, metrics.height());
    // The symbol is as tall as the font's ascent, and the title starts 6 after it: with an ascent
    // of 11, the text begins 17 from the line's left.
    const int glyph = metrics.ascent();
    const QRect symbolRect(line.left(), line.center().y() - glyph / 2, glyph, glyph);
    drawSymbol(painter, symbolRect, section.symbol, theme.secondary());
    painter.setFont(font);
    painter.setPen(theme.secondary());
    const QRect text = line.adjusted(glyph + 6, 0, 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(section.title, Qt::ElideRight, text.width()));
}

// Paints in layers: header, background, picture, marks, text. The marks must be laid out before
// the text, because their left edge limits its width. Painter state is saved first and restored at
// the end, so pens, brushes and hints do not leak into the next row.
void ResultRowDelegate::paintRow(QPainter& painter, const ResultRow& row, const QRect& itemRect,
                                 const Theme& theme, bool hovering) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect rect = rowRect(row, itemRect);
    if (row.section) {
        const int above = row.index == 0 ? 4 : 12;
        // Has to add up to the same offsets as rowRect() and sectionHeight(), or the header would
        // drift from the space reserved for it.
        const int top = itemRect.top() + (row.index == 0 ? listPadding : 0) + above;
        paintSection(painter, *row.section, QRect(itemRect.left() + listPadding, top, rect.width(), 0),
                     theme);
    }

    const bool selected = row.isSelected;
    // Selection wins over hover: a row that is both gets the accent fill.
    if (selected || hovering) {
        QPainterPath background;
        background.addRoundedRect(QRectF(rect), rowRadius, rowRadius);
        painter.fillPath(background, selected ? theme.accent() : theme.softFill());
    }

    // Leading picture.
    const RowPicture leading = picture(row, theme);
    // Tiles and swatches have a side of their own. The text starts after the frame, so its left
    // edge differs between rows with different picture sides.
    const bool small = leading.kind == RowPicture::Kind::tile || leading.kind == RowPicture::Kind::swatch;
    const int side = small ? tileSide : pictureSide;
    const QRectF frame(rect.left() + rowPadding, rect.center().y() + 0.5 - side / 2.0, side, side);
    paintPicture(painter, leading, frame, selected, theme);

    // Trailing group.
    const Trailing parts = trailing(row, rect, hovering);
    if (!parts.chevron.isNull())
        drawSymbol(painter, parts.chevron, QStringLiteral("chevron.right"),
                   selected ? white() : theme.tertiary());
    if (!parts.pin.isNull())
        drawSymbol(painter, parts.pin, QStringLiteral("pin.fill"), selected ? white() : theme.orange());
    if (!parts.folder.isNull())
        drawSymbol(painter, parts.folder, QStringLiteral("folder.fill"),
                   selected ? white(0.8) : theme.secondary());
    if (!parts.hint.isNull()) KeyHint::paint(painter, parts.hint, row.quickPasteKeys(), selected, theme);

    // Text block, centred as a whole.
    const int textLeft = int(frame.right()) + partSpacing;
    const int textRight = parts.left - minimumGap - partSpacing;
    // Fonts and their metrics are the same for every row.
    static const QFont titleFont = Theme::rowTitleFont();
    static const QFont captionFont = Theme::captionFont();
    static const QFontMetrics titleMetrics(titleFont);
    static const QFontMetrics captionMetrics(captionFont);
    // Title, a gap of 2 and subtitle are centred together: in a row 44 tall, lines of 18 and 15
    // make a block of 35, which starts 4 below the row's top.
    const int blockHeight = titleMetrics.height() + 2 + captionMetrics.height();
    const int top = rect.top() + (rect.height() - blockHeight) / 2;
    // A very narrow list can leave less than nothing between picture and marks; the width then
    // stops at zero.
    const int width = std::max(0, textRight - textLeft);
    // Each line is one line-height tall, so its top is the top of its box.
    painter.setFont(titleFont);
    painter.setPen(selected ? white() : theme.primary());
    // simplified() turns line breaks and runs of spaces into single spaces, so a title of several
    // lines fits on one.
    painter.drawStaticText(QPoint(textLeft, top),
                           laidOut(titleFont, titleMetrics, row.title().simplified(), width, true));
    painter.setFont(captionFont);
    painter.setPen(selected ? white(0.8) : theme.secondary());
    painter.drawStaticText(QPoint(textLeft, top + titleMetrics.height() + 2),
                           laidOut(captionFont, captionMetrics,
                                   row.subtitle(rows_.search(), rows_.clock().now()), width, false));
    painter.restore();
}

QStaticText ResultRowDelegate::laidOut(const QFont& font, const QFontMetrics& metrics, const QString& text,
                                       int width, bool title) const {
    // Eliding and shaping lay the text out: a row drawn again with the same
    // text and width (the rows a typed key keeps, or brings back) takes the
    // line laid out before, and only its glyphs are drawn.
    const QString key = QString::number(width) + (title ? u't' : u'c') + text;
    // The letter in the key keeps title and subtitle fonts apart and ends the width's digits: a
    // title "Notes" at width 240 has the key 240tNotes. Colour is left out because the pen is
    // applied when the line is drawn, so selecting a row reuses the same entry.
    if (const QStaticText* cached = laidOutTexts_.object(key)) return *cached;
    QStaticText line(metrics.elidedText(text, Qt::ElideRight, width));
    // Without this, QStaticText would guess the format and could render copied markup instead of
    // showing it as typed.
    line.setTextFormat(Qt::PlainText);
    // Prepared for the font that the caller sets on the painter; drawing with another font would
    // lay the line out again.
    line.prepare(QTransform(), font);
    laidOutTexts_.insert(key, new QStaticText(line));
    return line;
}

void ResultRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // An index past the model's present rows paints nothing, since rowAt() does no bounds check
    // itself.
    if (!index.isValid() || index.row() >= rows_.rowCount()) return;
    // The widget decides the theme; painting without one falls back to the light theme.
    const Theme& theme = option.widget ? Theme::of(*option.widget) : Theme::light();
    paintRow(*painter, rows_.rowAt(index.row()), option.rect, theme, index.row() == hoveredRow_);
}

bool ResultRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Events other than tooltips, and tooltips away from a row, go to the base class.
    if (!event || event->type() != QEvent::ToolTip || !index.isValid() || index.row() >= rows_.rowCount())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const ResultRow& row = rows_.rowAt(index.row());
    // Repeats the layout with the hover state that paint() uses, so the target is where the mark
    // was drawn.
    const QRect mark = folderMarkRect(row, option.rect, index.row() == hoveredRow_);
    // The mark is small, so 3 points around it count as well. Its rectangle is not null only if
    // the row has a folder name, which makes reading the name below valid.
    if (!mark.isNull() && mark.adjusted(-3, -3, 3, 3).contains(event->pos())) {
        // Rich text with the name escaped: a folder's name is shown as typed.
        QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(*row.folderName), view, mark);
        return true;
    }
    // Elsewhere on the row an open tooltip is closed, and the event counts as handled so the base
    // class shows none of its own.
    QToolTip::hideText();
    return true;
}

}  // namespace stashwell
