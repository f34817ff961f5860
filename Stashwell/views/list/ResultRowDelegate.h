#pragma once
// Paints the rows of the result list: the leading picture (folder symbol,
// saved-item tile, colour swatch, thumbnail or application icon with their
// badges, or the kind's symbol), the title and subtitle, and the marks and
// quick-paste hint at the right end, on the accent colour when selected.
//
// Painting reads only cheap or cached things: the session's item
// descriptions, thumbnails kept here by item id and blur version (so an
// image is read from disk once, when its row first shows), application
// icons kept by identifier, and the shared styles.
#include <QCache>
#include <QFontMetrics>
#include <QHash>
#include <QPixmap>
#include <QStaticText>
#include <QStyledItemDelegate>

#include "views/list/ResultRow.h"

namespace stashwell {

class AppIcons;
class ImageStore;
class ResultListModel;
class SensitiveBlur;
class Theme;

// What the row shows at its left end.
struct RowPicture {
    enum class Kind { symbol, tile, swatch, thumbnail, appIcon };
    Kind kind = Kind::symbol;
    QString symbol;  // symbol and tile: the symbol
    QColor tint;     // symbol and tile: its colour; swatch: the colour
    QPixmap image;   // thumbnail (rounded already) and application icon
    // The badge on a picture: the blur badge on a thumbnail, the kind on an icon.
    QString badgeSymbol;
    QColor badgeColor;
};

class ResultRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Sizes in points (one pixel at scale 1).
    static constexpr int listPadding = 8;
    static constexpr int rowSpacing = 2;
    static constexpr int rowHeight = 46;
    static constexpr int rowRadius = 8;
    static constexpr int rowPadding = 7;
    static constexpr int partSpacing = 10;
    static constexpr int pictureSide = 30;
    static constexpr int tileSide = 28;
    static constexpr int badgeSide = 14;

    // Thumbnails come from the image store, application icons from the
    // icons given; the blur says which version of them is current.
    ResultRowDelegate(ResultListModel& rows, const SensitiveBlur& blur, ImageStore& images, AppIcons& icons,
                      QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The picture of a row, as the rules choose it.
    RowPicture picture(const ResultRow& row, const Theme& theme) const;
    // The row's own rectangle inside the item's rectangle (below its header).
    static QRect rowRect(const ResultRow& row, const QRect& itemRect);
    // Where the folder mark lies in the row, when the row shows one.
    QRect folderMarkRect(const ResultRow& row, const QRect& itemRect, bool hovering) const;
    // Paints one row into the item's rectangle.
    void paintRow(QPainter& painter, const ResultRow& row, const QRect& itemRect, const Theme& theme,
                  bool hovering) const;

    // How many thumbnails were read from the image store (for tests).
    int thumbnailReads() const { return thumbnailReads_; }

    // The position of the row under the pointer (-1: none). A section
    // header above a row is not the row: the list says which one the
    // pointer is on.
    int hoveredRow() const { return hoveredRow_; }
    void setHoveredRow(int position) { hoveredRow_ = position; }

private:
    struct Trailing {
        QRect hint, folder, pin, chevron;
        int left = 0;
    };
    Trailing trailing(const ResultRow& row, const QRect& rowRect, bool hovering) const;
    QPixmap thumbnail(const marrowdeck::ClipboardItem& item) const;
    QPixmap appIcon(const QString& bundleID) const;
    void paintPicture(QPainter& painter, const RowPicture& picture, const QRectF& frame, bool selected,
                      const Theme& theme) const;
    // A symbol tinted and rendered once, then drawn from the cache.
    void drawSymbol(QPainter& painter, const QRectF& square, const QString& name, const QColor& color) const;
    void paintSection(QPainter& painter, const RowSection& section, const QRect& rect,
                      const Theme& theme) const;
    // The line cut to the width with an ellipsis and laid out in the font,
    // from the cache when drawn before.
    QStaticText laidOut(const QFont& font, const QFontMetrics& metrics, const QString& text, int width,
                        bool title) const;

    ResultListModel& rows_;
    const SensitiveBlur& blur_;
    ImageStore& images_;
    AppIcons& icons_;
    // Thumbnails cut to the picture's rounded square, by item id and blur
    // version; a null pixmap remembers an image that could not be read.
    mutable QCache<QString, QPixmap> thumbnails_;
    mutable QHash<QString, QPixmap> appIcons_;
    // Tinted symbols by name, size and colour: a few dozen in all.
    mutable QHash<QString, QPixmap> symbolImages_;
    // Laid-out lines by width, line (title or subtitle) and text.
    mutable QCache<QString, QStaticText> laidOutTexts_;
    mutable int thumbnailReads_ = 0;
    int hoveredRow_ = -1;
};

}  // namespace stashwell
