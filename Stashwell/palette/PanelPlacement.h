#pragma once
// Where the palette's 760 × 480 panel goes: on the screen under the pointer,
// centred in the upper part of its free area until the user moves it, then
// at the same fractions of the free area on whichever screen the pointer is.
// Pure: the caller gives the screens and the stored texts and writes back
// what the answer says. Coordinates are Qt's (origin at the top left, y
// growing downward).
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <optional>

namespace stashwell::panelPlacement {

inline constexpr int panelWidth = 760;
inline constexpr int panelHeight = 480;
// The least distance kept from the bottom of the visible area.
inline constexpr int bottomMargin = 12;

struct Screen {
    QRect frame;
    // The frame without panels and docks.
    QRect visibleFrame;
};

struct Screens {
    QList<Screen> screens;
    // The position of the primary screen in the list, if any.
    std::optional<qsizetype> primary;
    QPoint pointer;
};

// The first screen whose frame holds the pointer; else the primary screen;
// else the first; none when there is no screen at all.
std::optional<Screen> screenUnderPointer(const Screens& screens);

// Centred, its top 18 % of the height (at least 24) below the top of the
// visible area, and never closer than 12 to its bottom; an area too small
// for the panel gets it at its top left corner.
QRect defaultPanelFrame(const QRect& visibleFrame);

// The origin as fractions (0…1) of the free space of the visible area.
QPointF relativePanelOrigin(QPoint origin, const QRect& visibleFrame);

// The stored point form, "{x, y}".
QString pointText(QPointF point);
// Reads "{x, y}"; text without numbers reads as (0, 0).
QPointF pointFromText(const QString& text);

// What the stored keys hold.
struct Stored {
    std::optional<QString> relativeOrigin;  // "panelRelativeOrigin"
    std::optional<QString> absoluteOrigin;  // "panelOrigin", from an earlier version
};

struct ShowPlacement {
    // None only when there is no screen: the panel then stays where it is.
    std::optional<QRect> frame;
    // A converted absolute origin to store as the relative one.
    std::optional<QString> storeRelativeOrigin;
    // The absolute origin is to be removed.
    bool removeAbsoluteOrigin = false;
};

// The frame for the next show. Stored fractions outside 0…1 (or not finite)
// are brought back inside, so the panel always opens within the visible
// area (unless that area is smaller than the panel).
ShowPlacement panelFrameForShow(const Stored& stored, const Screens& screens);

// The relative origin to store after the user moved the panel to `origin`,
// measured on the screen holding the panel's centre (else the first whose
// visible area it touches); none when it touches no screen.
std::optional<QString> rememberedOrigin(QPoint origin, const Screens& screens);

}  // namespace stashwell::panelPlacement
