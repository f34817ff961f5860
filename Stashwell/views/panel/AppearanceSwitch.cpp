#include "views/panel/AppearanceSwitch.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Symbols.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

using ColourPairs = std::vector<std::pair<QColor, QColor>>;

// Each colour the views take from a theme, in the old and the new appearance.
ColourPairs colourPairs(const Theme& from, const Theme& to) {
    using Getter = QColor (Theme::*)() const;
    static const Getter getters[] = {
        &Theme::primary,    &Theme::secondary, &Theme::tertiary, &Theme::placeholder,
        &Theme::hairline,   &Theme::faintFill, &Theme::softFill, &Theme::fieldFill,
        &Theme::accent,     &Theme::blue,      &Theme::gray,     &Theme::purple,
        &Theme::orange,     &Theme::teal,      &Theme::green,    &Theme::pink,
        &Theme::yellow,     &Theme::red,       &Theme::indigo,   &Theme::redText,
        &Theme::orangeText, &Theme::greenText, &Theme::redFill,  &Theme::windowBackground,
        &Theme::solidPanel};
    ColourPairs pairs;
    for (const Getter getter : getters) pairs.emplace_back((from.*getter)(), (to.*getter)());
    // The opacities of the primary colour the views fill and outline with.
    for (const double opacity :
         {0.03, 0.04, 0.045, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1, 0.12, 0.14, 0.15, 0.18, 0.2,
          0.22, 0.25, 0.3,   0.35, 0.4,  0.45, 0.5,  0.55, 0.6, 0.7,  0.75, 0.8,  0.9})
        pairs.emplace_back(from.primaryAt(opacity), to.primaryAt(opacity));
    std::erase_if(pairs, [](const auto& pair) { return pair.first == pair.second; });
    return pairs;
}

std::optional<QColor> translated(const ColourPairs& pairs, const QColor& colour) {
    for (const auto& [old, now] : pairs)
        if (old.rgba() == colour.rgba()) return now;
    return std::nullopt;
}

void switchPalette(QWidget& widget, const ColourPairs& pairs) {
    const QWidget* parent = widget.parentWidget();
    if (!parent || !widget.testAttribute(Qt::WA_SetPalette)) return;
    const QPalette current = widget.palette();
    const QPalette inherited = parent->palette();
    // Only the colours the widget sets itself: what it inherits is new
    // already, and must stay inherited for the next change.
    QPalette own;
    bool changed = false;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (r == QPalette::NoRole) continue;
            const QColor colour = current.color(g, r);
            if (inherited.color(g, r) == colour) continue;
            const std::optional<QColor> now = translated(pairs, colour);
            own.setColor(g, r, now.value_or(colour));
            changed = changed || now.has_value();
        }
    }
    if (changed) widget.setPalette(own);
}

void switchStyleSheet(QWidget& widget, const ColourPairs& pairs) {
    QString sheet = widget.styleSheet();
    if (sheet.isEmpty()) return;
    const QString before = sheet;
    for (const auto& [old, now] : pairs) {
        sheet.replace(old.name(QColor::HexArgb), now.name(QColor::HexArgb), Qt::CaseInsensitive);
        if (old.alpha() == 255 && now.alpha() == 255)
            sheet.replace(old.name(QColor::HexRgb), now.name(QColor::HexRgb), Qt::CaseInsensitive);
    }
    if (sheet != before) widget.setStyleSheet(sheet);
}

// A button's symbol, drawn again in the new colour of its old one.
void switchIcon(QWidget& widget, const ColourPairs& pairs) {
    auto* button = qobject_cast<QAbstractButton*>(&widget);
    if (!button) return;
    const std::optional<symbols::IconSymbol> symbol = symbols::symbolOf(button->icon());
    if (!symbol) return;
    if (const std::optional<QColor> now = translated(pairs, symbol->color))
        button->setIcon(symbols::icon(symbol->name, *now));
}

bool nearRgb(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A label's picture of a symbol: one colour, its edges only fainter. A
// picture of anything else (an application's icon, a photograph) has more
// colours than one and is left as it is.
std::optional<QPixmap> recolouredSymbol(const QPixmap& shown, const ColourPairs& pairs) {
    QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    // The strongest pixel, the first opaque one if any.
    QRgb ink = 0;
    for (int y = 0; y < image.height() && qAlpha(ink) < 255; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width() && qAlpha(ink) < 255; ++x)
            if (qAlpha(line[x]) > qAlpha(ink)) ink = line[x];
    }
    if (qAlpha(ink) == 0) return std::nullopt;
    // Faint edge pixels carry their colour with less precision.
    constexpr int solid = 64, tolerance = 8;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) >= solid && !nearRgb(line[x], ink, tolerance)) return std::nullopt;
    }
    // Of the old colours of that hue, the one whose opacity the strongest
    // pixel comes closest to without passing it.
    const std::pair<QColor, QColor>* match = nullptr;
    for (const auto& pair : pairs) {
        if (!nearRgb(pair.first.rgba(), ink, 2) || pair.first.alpha() + 2 < qAlpha(ink)) continue;
        if (!match || pair.first.alpha() < match->first.alpha()) match = &pair;
    }
    if (!match) return std::nullopt;
    const QColor& to = match->second;
    const double opacity = to.alphaF() / match->first.alphaF();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(to.red(), to.green(), to.blue(),
                            std::min(255, int(std::lround(qAlpha(line[x]) * opacity))));
    }
    QPixmap recoloured = QPixmap::fromImage(image);
    recoloured.setDevicePixelRatio(shown.devicePixelRatio());
    return recoloured;
}

void switchPixmap(QWidget& widget, const ColourPairs& pairs) {
    auto* label = qobject_cast<QLabel*>(&widget);
    if (!label) return;
    const QPixmap shown = label->pixmap();
    if (shown.isNull()) return;
    if (const std::optional<QPixmap> recoloured = recolouredSymbol(shown, pairs))
        label->setPixmap(*recoloured);
}

}  // namespace

void switchAppearance(QWidget& root, const Theme& from, const Theme& to) {
    if (&from == &to) return;
    const ColourPairs pairs = colourPairs(from, to);
    // Parents first: a child compares its colours with its parent's new ones.
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        switchPalette(*widget, pairs);
        switchStyleSheet(*widget, pairs);
        switchIcon(*widget, pairs);
        switchPixmap(*widget, pairs);
    }
}

}  // namespace stashwell
