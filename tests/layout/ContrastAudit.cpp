/*
 * Draws a window and finds texts, marks and popup items whose colour stands out too little from
 * what is behind it. They are first gathered as rectangles in window coordinates, each with the
 * contrast ratio it needs, then measured in one picture of the window. The commonest colour counts
 * as the ground, and the strongest contrast shown by enough pixels as the ink, so the verdict
 * rests on what is drawn and not on palettes. Disabled controls are left out.
 */
#include "ContrastAudit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

#include "LayoutAudit.h"
#include "support/qt/ContrastRatio.h"

namespace layoutcheck {

namespace {

constexpr double textRatio = 4.5;
// Text from 18 points, or 14 points bold (24 and 18.7 pixels), and a
// control's marks.
constexpr double largeRatio = 3.0;
constexpr double markRatio = 3.0;
// A caret or the end of a stroke of something else: fewer pixels than this
// of a colour are no ink.
constexpr int strayPixels = 3;

// QFontInfo tells the font really used, in pixels even where points were asked for: at 96 dots an
// inch 18 points are 24 pixels, and 14 points, 18.7 pixels, come to 19.
bool isLarge(const QFont& font) {
    const int pixels = QFontInfo(font).pixelSize();
    return pixels >= 24 || (font.weight() >= QFont::DemiBold && pixels >= 19);
}

// The window as a person sees it: a translucent window over a surface of
// its own colour.
QImage drawn(const QWidget& window) {
    // The cast is there because grab is not const. The pixmap keeps a translucent window's alpha,
    // which the painter then lays over the opaque ground.
    const QPixmap grabbed = const_cast<QWidget&>(window).grab();
    QImage image(grabbed.size(), QImage::Format_RGB32);
    QColor ground = window.palette().color(QPalette::Window);
    ground.setAlpha(255);
    image.fill(ground);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, grabbed);
    return image;
}

QString colourText(const QColor& colour) { return colour.name(QColor::HexRgb); }

struct Reading {
    const QWidget* widget;
    QString what;  // "text", "mark", an item's text
    QRect area;    // in the window
    // The same as area where letters leave the ground showing between them; wider for a mark,
    // which may be filled.
    QRect groundArea;
    double wanted;
};

// Where the text of a control lies once its icon or its mark is set aside.
QRect textOnly(const QWidget& widget, QRect text) {
    auto* button = qobject_cast<const QAbstractButton*>(&widget);
    if (!button || button->icon().isNull() || qobject_cast<const QCheckBox*>(button) ||
        qobject_cast<const QRadioButton*>(button))
        return text;
    // The icon is taken to be on the left with a gap of 4, so one 16 wide moves the left edge by
    // 20; its pixels would otherwise count as the text's ink.
    return text.adjusted(button->iconSize().width() + 4, 0, 0, 0);
}

QRect inWindow(const QWidget& widget, const QWidget& window, const QRect& rect) {
    return rect.translated(widget.mapTo(&window, QPoint(0, 0)));
}

// A check box's or radio button's mark, and its text beside it.
void readToggle(const QAbstractButton& button, const QWidget& window, const QRect& shown,
                QList<Reading>& out) {
    // initFrom copies the button's rectangle, state and font metrics but no text, so that is set
    // separately for the style to lay out.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const bool check = qobject_cast<const QCheckBox*>(&button);
    const QRect mark = button.style()->subElementRect(
        check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, &button);
    const QRect contents = button.style()->subElementRect(
        check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, &button);
    const QRect markShown = inWindow(button, window, mark) & shown;
    // A ticked box may be mostly its fill, which would then pass for the ground, so the ground is
    // read from a ring 3 pixels wide around the mark.
    out.append({&button, QStringLiteral("mark"), markShown, markShown.adjusted(-3, -3, 3, 3), markRatio});
    // Without a text there is no ink to find, and the empty space would be reported.
    if (!button.text().isEmpty()) {
        const QRect text = inWindow(button, window, contents) & shown;
        out.append(
            {&button, QStringLiteral("text"), text, text, isLarge(button.font()) ? largeRatio : textRatio});
    }
}

// The items of a menu or of a list in a popup: the widgets' texts miss them.
void readItems(const QWidget& widget, const QWidget& window, QList<Reading>& out) {
    if (auto* menu = qobject_cast<const QMenu*>(&widget)) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
            const QRect item = inWindow(*menu, window, menu->actionGeometry(action));
            out.append({menu, QStringLiteral("item \"%1\"").arg(action->text()), item, item,
                        isLarge(menu->font()) ? largeRatio : textRatio});
        }
        return;
    }
    auto* view = qobject_cast<const QAbstractItemView*>(&widget);
    if (!view || !view->model() || !window.isWindow() || window.windowType() != Qt::Popup) return;
    const QRect viewport = inWindow(*view->viewport(), window, view->viewport()->rect());
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
        if (!(index.flags() & Qt::ItemIsEnabled)) continue;
        // visualRect counts from the viewport, not from the view. Rows scrolled out of sight
        // become empty when cut to the viewport, and are skipped.
        const QRect item = inWindow(*view->viewport(), window, view->visualRect(index)) & viewport;
        if (item.isEmpty()) continue;
        out.append({view, QStringLiteral("item \"%1\"").arg(index.data().toString()), item, item,
                    isLarge(view->font()) ? largeRatio : textRatio});
    }
}

QList<Reading> readings(const QWidget& window) {
    QList<Reading> out;
    for (const ShownText& text : shownTexts(window)) {
        const QWidget& widget = *text.widget;
        // A disabled control says so by fading; a hint in an empty field
        // gives way to what is typed.
        if (!widget.isEnabled()) continue;
        if (auto* edit = qobject_cast<const QLineEdit*>(&widget); edit && edit->text().isEmpty()) continue;
        if (auto* button = qobject_cast<const QAbstractButton*>(&widget);
            button && (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button))) {
            readToggle(*button, window, text.rect, out);
            continue;
        }
        const QRect area = textOnly(widget, text.rect);
        out.append(
            {&widget, QStringLiteral("text"), area, area, isLarge(widget.font()) ? largeRatio : textRatio});
    }
    // A menu or dialog owned by a widget here is also among the children, but is a window of its
    // own and not in this picture, hence the test of window().
    for (const QWidget* widget : window.findChildren<const QWidget*>())
        if (widget->isVisible() && widget->isEnabled() && widget->window() == &window)
            readItems(*widget, window, out);
    // findChildren leaves out the window itself, which a menu or a popup list may be.
    if (window.isVisible()) readItems(window, window, out);
    return out;
}

}  // namespace

InkOnGround readContrast(const QImage& shown, const QRect& area, const QRect& groundArea) {
    const QRect inside = area & shown.rect();
    const QRect around = groundArea & shown.rect();
    // Equal rectangles mean the ground is looked for among the ink; otherwise the inner pixels are
    // left out of the count, so only what surrounds them speaks for it.
    const bool apart = around != inside;
    QHash<QRgb, int> groundCounts;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (!apart || !inside.contains(x, y)) ++groundCounts[shown.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = groundCounts.cbegin(); it != groundCounts.cend(); ++it)
        if (it.value() > most) {
            ground = it.key();
            most = it.value();
        }
    // The ground's own colour is counted too where it lies inside, at ratio 1, so text in the
    // colour of its ground reads 1.0.
    QHash<QRgb, int> inkCounts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++inkCounts[shown.pixel(x, y)];
    struct Colour {
        double ratio;
        int pixels;
        QRgb rgb;
    };
    std::vector<Colour> colours;
    for (auto it = inkCounts.cbegin(); it != inkCounts.cend(); ++it)
        colours.push_back(
            {testsupport::contrastRatio(QColor(it.key()), QColor(ground)), it.value(), it.key()});
    std::sort(colours.begin(), colours.end(),
              [](const Colour& a, const Colour& b) { return a.ratio > b.ratio; });
    // From the colour that stands out most down, until enough pixels show it.
    QColor ink(ground);
    double ratio = 1.0;
    int pixels = 0;
    // Pixels add up across colours: 1 at 21:1, 1 at 12:1 and 4 at 9:1 make 1, 2, 6, so 9:1 is
    // read. An area with fewer than 3 pixels gives its weakest colour, and one with none stays at
    // 1.
    for (const Colour& colour : colours) {
        pixels += colour.pixels;
        ink = QColor(colour.rgb);
        ratio = colour.ratio;
        if (pixels >= strayPixels) break;
    }
    return {ink, QColor(ground), ratio};
}

QList<ContrastFault> auditContrast(const QWidget& window) {
    const QImage shown = drawn(window);
    QList<ContrastFault> faults;
    for (const Reading& reading : readings(window)) {
        // A text scrolled all but away at a view's edge shows no words to read.
        if (reading.area.height() < reading.widget->fontMetrics().height() / 2) continue;
        const InkOnGround read = readContrast(shown, reading.area, reading.groundArea);
        // The ratio is compared unrounded but told with one decimal, so a fault at 4.46 says 4.5:1
        // where 4.5:1 is wanted.
        if (read.ratio >= reading.wanted) continue;
        faults.append({describe(*reading.widget),
                       QStringLiteral("its %1 reads %2:1 where %3:1 is wanted, %4 on %5 in %6×%7 at (%8,%9)")
                           .arg(reading.what)
                           .arg(read.ratio, 0, 'f', 1)
                           .arg(reading.wanted, 0, 'f', 1)
                           .arg(colourText(read.ink), colourText(read.ground))
                           .arg(reading.area.width())
                           .arg(reading.area.height())
                           .arg(reading.area.x())
                           .arg(reading.area.y())});
    }
    return faults;
}

}  // namespace layoutcheck
