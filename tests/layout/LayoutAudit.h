#pragma once
// A walk over a shown window's widgets that finds what a person would see
// as broken at the window's real size, whatever view drew it:
// - text cut: a label, button or other text whose text does not fit the
//   room it has (after everything around it clips it), or a widget squeezed
//   below the least size it asks for. Text cut on purpose with "…" fits.
// - covered: a control drawn over another widget's text, or two texts over
//   each other, in the order the widgets paint.
// - out of reach: a control that lies outside the window, or outside its
//   scroll area's content, where no scrolling brings it.
// Hidden widgets, empty ones and content scrolled away inside a scroll area
// that can scroll to it are fine.
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace layoutcheck {

struct LayoutFault {
    QString kind;     // "text cut", "squeezed", "covered", "out of reach"
    QString widget;   // class, object name, accessible name and text
    QString details;  // the rectangles, in the window's coordinates
};

QList<LayoutFault> auditLayout(const QWidget& window);

// Where the widget's text lies in it, or none when it shows no text.
std::optional<QRect> textRect(const QWidget& widget);

// A text as it shows now: where, in the window, what is around it lets it
// show. Texts behind a layer over all of them (a card's backdrop) are set
// back on purpose and left out.
struct ShownText {
    const QWidget* widget;
    QRect rect;
};
QList<ShownText> shownTexts(const QWidget& window);

// "QLabel 'title' [Connect your calendars] "Connect each…"": how a person
// finds the widget.
QString describe(const QWidget& widget);

}  // namespace layoutcheck
