/*
 * Reads the geometry of a shown window and reports text that is cut, widgets squeezed below their
 * least size, controls that cannot be brought into view, and text that lies under something else.
 * For each widget two things are set against each other: where its text would lie with all the
 * room it needs, and what the widgets around it let show, either now or after scrolling. textRect
 * answers in the widget's own coordinates, while every comparison is made in the window's, so its
 * result is translated first. Geometry is taken as it stands and hidden widgets are skipped, so
 * the window must be shown and laid out beforehand.
 */
#include "LayoutAudit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <optional>

#include "views/kit/ElidedLabel.h"

namespace layoutcheck {

namespace {

// Text advances are fractional and rectangles whole: a pixel either way
// is rounding, not a fault.
constexpr int slack = 1;
// Less overlap than this many pixels each way is an antialiased edge.
constexpr int overlapSlack = 2;

// mapTo needs `window` to be the widget itself or one of its ancestors.
QRect inWindow(const QWidget& widget, const QWidget& window) {
    return {widget.mapTo(&window, QPoint(0, 0)), widget.size()};
}

// A scroll area's contents are children of its viewport, not of the area, so it is the viewport
// that is met on the way up from a widget inside.
const QAbstractScrollArea* scrollAreaOfViewport(const QWidget& widget) {
    auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area && area->viewport() == &widget ? area : nullptr;
}

// The part of `rect` (in the window's coordinates) that the widgets around
// `widget` let show. With `scrolling`, a scroll area's view does not clip
// along the directions it scrolls, nor does anything around it: what lies
// beyond it can be brought in (whether the view itself can be seen is the
// scroll area's own check).
QRect clippedByAncestors(QRect rect, const QWidget& widget, const QWidget& window, bool scrolling) {
    // Once set, these stay set for everything further out. A page 300 wide and 900 tall in a view
    // of 300 by 400 whose horizontal bar is always off keeps its full height but is still cut at
    // the view's right edge.
    bool across = false;
    bool down = false;
    for (const QWidget* around = widget.parentWidget(); around; around = around->parentWidget()) {
        const QRect bounds = inWindow(*around, window);
        // The flags are updated before this widget clips, so a view never cuts along a direction
        // in which it scrolls itself.
        if (const QAbstractScrollArea* area = scrolling ? scrollAreaOfViewport(*around) : nullptr) {
            across = across || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            down = down || area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        }
        if (!across) {
            // When nothing is left, the edges cross and the rectangle counts as empty, which the
            // reports word as "nothing".
            rect.setLeft(std::max(rect.left(), bounds.left()));
            rect.setRight(std::min(rect.right(), bounds.right()));
        }
        if (!down) {
            rect.setTop(std::max(rect.top(), bounds.top()));
            rect.setBottom(std::min(rect.bottom(), bounds.bottom()));
        }
        if (around == &window) break;
    }
    return rect;
}

QRect reachable(const QWidget& widget, const QWidget& window) {
    return clippedByAncestors(inWindow(widget, window), widget, window, true);
}

QRect shownNow(const QRect& rect, const QWidget& widget, const QWidget& window) {
    return clippedByAncestors(rect, widget, window, false);
}

// With a reach whose last pixel is 109, text ending at 110 passes and text ending at 111 does not.
bool contains(const QRect& outer, const QRect& inner) {
    return outer.adjusted(-slack, -slack, slack, slack).contains(inner);
}

QString rectText(const QRect& rect) {
    return QStringLiteral("%1×%2 at (%3,%4)")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

bool isControl(const QWidget& widget) {
    // A scroll bar is itself a QAbstractSlider, so it has to be turned away before the casts
    // below. Text editors and item views count as controls through QAbstractScrollArea.
    if (qobject_cast<const QScrollBar*>(&widget)) return false;
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractScrollArea*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QAbstractSlider*>(&widget);
}

bool isRichText(const QLabel& label) {
    return label.textFormat() == Qt::RichText ||
           (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

// Serves the reports and the test for an empty field. An empty line edit yields its placeholder,
// because that is what it shows.
QString plainTextOf(const QWidget& widget) {
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (!isRichText(*label)) return label->text();
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    if (auto* edit = qobject_cast<const QTextEdit*>(&widget)) return edit->toPlainText();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(&widget)) return edit->toPlainText();
    if (auto* elided = qobject_cast<const stashwell::ElidedLabel*>(&widget)) return elided->text();
    return {};
}

// Where a label's text lies in it, at the size the text needs: a wrapped
// label at its width and the height that width needs, a word longer than
// the width sticking out; any other at the size of its text.
QRect labelTextRect(const QLabel& label) {
    QSize needed;
    if (label.wordWrap() || isRichText(label)) {
        // heightForWidth gives -1 when the height does not depend on the width; the size hint then
        // stands in below.
        const int height = label.heightForWidth(label.width());
        int width = label.width();
        if (!isRichText(label)) {
            const QMargins margins = label.contentsMargins();
            const int room = label.contentsRect().width() - 2 * label.margin();
            // The box is made over a million pixels tall so that only the width limits the text.
            // Wrapping breaks between words, so with room for 80 pixels a word of 120 gives a
            // rectangle 120 wide.
            const QRect wrapped = label.fontMetrics().boundingRect(QRect(0, 0, std::max(room, 1), 1 << 20),
                                                                   Qt::TextWordWrap, label.text());
            // The margins taken off for `room` go back on, so that the size can be compared with
            // the whole label.
            width = wrapped.width() + margins.left() + margins.right() + 2 * label.margin();
        }
        needed = QSize(width, height > 0 ? height : label.sizeHint().height());
    } else {
        needed = label.sizeHint();
    }
    // alignedRect does not clip: centred text of 120 pixels in a label of 100 starts at -10 and
    // sticks out on both sides, which is how cut text is found later.
    return QStyle::alignedRect(label.layoutDirection(), label.alignment(), needed, label.rect());
}

// Where a button's text lies, beside its icon; none when it shows no text.
std::optional<QRect> buttonTextRect(const QAbstractButton& button) {
    QString text = button.text();
    // A doubled ampersand is a real one and a single one only marks the shortcut letter. The pair
    // is put aside as another character first, or the removal would take it too.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    if (text.trimmed().isEmpty()) return std::nullopt;
    const QFontMetrics metrics = button.fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text);
    const bool hasIcon = !button.icon().isNull();
    const int iconWidth = hasIcon ? button.iconSize().width() + 4 : 0;
    QSize needed(textWidth + iconWidth, metrics.height());
    Qt::Alignment alignment = Qt::AlignCenter;
    if (auto* tool = qobject_cast<const QToolButton*>(&button)) {
        Qt::ToolButtonStyle style = tool->toolButtonStyle();
        // This value only defers to the desktop's setting, so it is resolved before the styles are
        // told apart.
        if (style == Qt::ToolButtonFollowStyle)
            style = Qt::ToolButtonStyle(tool->style()->styleHint(QStyle::SH_ToolButtonStyle, nullptr, tool));
        // A tool button without an icon falls back to its text even in the icon-only style, hence
        // the second condition.
        if (style == Qt::ToolButtonIconOnly && hasIcon) return std::nullopt;
        if (style == Qt::ToolButtonTextOnly) needed.setWidth(textWidth);
        if (style == Qt::ToolButtonTextUnderIcon)
            needed = QSize(std::max(textWidth, button.iconSize().width()),
                           metrics.height() + button.iconSize().height());
    }
    if (qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button)) {
        // The mark and the gap beside it take room from the text. With a mark of 16, a gap of 6
        // and text of 90, the button needs 112 pixels, and at 100 wide its text sticks out by 12.
        const int indicator = button.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) +
                              button.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
        needed.setWidth(needed.width() + indicator);
        // alignedRect mirrors the left alignment in a right-to-left layout, so the surplus sticks
        // out on the side where the text ends.
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    return QStyle::alignedRect(button.layoutDirection(), alignment, needed, button.rect());
}

// Where the lines of a text editor lie in it: across its view, from the
// first line to the last one shown.
template <class Editor>
std::optional<QRect> editorTextRect(const Editor& editor) {
    if (editor.document()->isEmpty()) return std::nullopt;
    QTextCursor start(editor.document());
    QTextCursor end(editor.document());
    end.movePosition(QTextCursor::End);
    const QRect view = editor.viewport()->rect();
    const int margin = int(editor.document()->documentMargin());
    // cursorRect answers in the viewport's coordinates and moves with scrolling: a first line
    // scrolled away has a negative top, which is why both ends are held to the view below.
    const QRect first = editor.cursorRect(start);
    const QRect last = editor.cursorRect(end);
    QRect lines(QPoint(view.left() + margin, std::max(view.top(), first.top())),
                QPoint(view.right() - margin, std::min(view.bottom(), last.bottom())));
    if (lines.isEmpty()) return std::nullopt;
    return lines.translated(editor.viewport()->mapTo(&editor, QPoint(0, 0)));
}

}  // namespace

// The result may be larger than the widget for labels and buttons, and must be, since the audit
// finds cut text by it. Editors and line edits scroll their text, so theirs stays inside what they
// show. No value means there is no text to judge.
std::optional<QRect> textRect(const QWidget& widget) {
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        // A label showing a picture has no text to place.
        if (label->text().trimmed().isEmpty() || !label->pixmap().isNull()) return std::nullopt;
        return labelTextRect(*label);
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) return buttonTextRect(*button);
    if (auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        if (plainTextOf(*edit).isEmpty()) return std::nullopt;
        return edit->contentsRect();
    }
    if (auto* edit = qobject_cast<const QTextEdit*>(&widget)) return editorTextRect(*edit);
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(&widget)) return editorTextRect(*edit);
    if (auto* elided = qobject_cast<const stashwell::ElidedLabel*>(&widget)) {
        // Cut to its width with "…": the text it shows.
        const QString shown = elided->shownText();
        if (shown.trimmed().isEmpty()) return std::nullopt;
        const QSize needed(elided->fontMetrics().horizontalAdvance(shown), elided->fontMetrics().height());
        return QStyle::alignedRect(elided->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, needed,
                                   elided->rect());
    }
    return std::nullopt;
}

namespace {

// Whether the text must fit whole: editors scroll theirs.
bool textMustFit(const QWidget& widget) {
    return qobject_cast<const QLabel*>(&widget) || qobject_cast<const QAbstractButton*>(&widget);
}

// Items that are spacers or nested layouts have no widget, so nested layouts are searched in turn.
// Their widgets are still children of the widget that owns the outermost layout, which is why
// isLaidOut can start from the parent's.
bool layoutHolds(const QLayout& layout, const QWidget& widget) {
    for (int index = 0; index < layout.count(); ++index) {
        QLayoutItem* item = layout.itemAt(index);
        if (item->widget() == &widget) return true;
        if (item->layout() && layoutHolds(*item->layout(), widget)) return true;
    }
    return false;
}

// A widget placed by hand fails this and is spared the squeeze check, as no layout decided its
// size.
bool isLaidOut(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    return parent && parent->layout() && layoutHolds(*parent->layout(), widget);
}

// The least size a layout is meant to give the widget, as Qt's layouts
// reckon it from the hints, the size policy and the minimum size.
QSize leastSize(const QWidget& widget) {
    const QSize hint = widget.sizeHint();
    const QSize minimumHint = widget.minimumSizeHint();
    const QSizePolicy policy = widget.sizePolicy();
    QSize least(0, 0);
    // A policy with the shrink flag may go down to the minimum hint; one without it must keep its
    // full hint. With a hint of 90 and a minimum hint of 60, Preferred gives 60 and Fixed gives
    // 90. Ignored asks for nothing.
    if (policy.horizontalPolicy() != QSizePolicy::Ignored)
        least.setWidth(policy.horizontalPolicy() & QSizePolicy::ShrinkFlag
                           ? minimumHint.width()
                           : std::max(hint.width(), minimumHint.width()));
    if (policy.verticalPolicy() != QSizePolicy::Ignored)
        least.setHeight(policy.verticalPolicy() & QSizePolicy::ShrinkFlag
                            ? minimumHint.height()
                            : std::max(hint.height(), minimumHint.height()));
    // An explicit minimum replaces the figure from the hints instead of raising it: a minimum
    // width of 40 makes 40 the least even where the hint says 90.
    if (widget.minimumWidth() > 0) least.setWidth(widget.minimumWidth());
    if (widget.minimumHeight() > 0) least.setHeight(widget.minimumHeight());
    // A widget without a size hint reports -1 by -1, which is brought up to zero here.
    return least.boundedTo(widget.maximumSize()).expandedTo(QSize(0, 0));
}

bool hasVisibleChild(const QWidget& widget) {
    for (QObject* child : widget.children())
        if (auto* childWidget = qobject_cast<QWidget*>(child); childWidget && childWidget->isVisible())
            return true;
    return false;
}

// The chain from the window down to the widget.
QList<const QWidget*> chain(const QWidget& widget, const QWidget& window) {
    // Prepending puts the window first, so two chains from one window can be compared from the
    // front until they part.
    QList<const QWidget*> widgets;
    for (const QWidget* at = &widget; at; at = at->parentWidget()) {
        widgets.prepend(at);
        if (at == &window) break;
    }
    return widgets;
}

bool isAncestor(const QWidget& ancestor, const QWidget& widget) {
    for (const QWidget* at = widget.parentWidget(); at; at = at->parentWidget())
        if (at == &ancestor) return true;
    return false;
}

// Whether `upper` paints after `lower`: children over their parent, and
// of two siblings the later one in the parent's list.
bool paintsOver(const QWidget& upper, const QWidget& lower, const QWidget& window) {
    if (isAncestor(lower, upper)) return true;
    if (isAncestor(upper, lower)) return false;
    const QList<const QWidget*> up = chain(upper, window);
    const QList<const QWidget*> low = chain(lower, window);
    int depth = 0;
    while (depth < up.size() && depth < low.size() && up[depth] == low[depth]) ++depth;
    // `depth` is now the first level where the chains differ, so the level above is the nearest
    // common ancestor. Neither chain has run out, because the ancestor cases have returned
    // already. raise() and lower() reorder this list of children, so its order is the painting
    // order.
    const QObjectList& siblings = up[depth - 1]->children();
    return siblings.indexOf(up[depth]) > siblings.indexOf(low[depth]);
}

bool overlaps(const QRect& a, const QRect& b) {
    const QRect common = a & b;
    // Both directions must pass: a strip 40 wide and 2 high is let go, one of 3 by 3 counts.
    return common.width() > overlapSlack && common.height() > overlapSlack;
}

// An empty `text` rectangle means the widget has text of which nothing shows at the moment; no
// value means it has none. The widget is only pointed to, so an entry is good only while the
// window keeps its widgets.
struct Shown {
    const QWidget* widget;
    QRect rect;                 // what shows of it now, in the window
    std::optional<QRect> text;  // what shows of its text now, in the window
};

// Every widget of the window that shows, with what shows of it and of its text.
QList<Shown> shownWidgets(const QWidget& window) {
    QList<Shown> shown;
    for (const QWidget* widget : window.findChildren<const QWidget*>()) {
        // findChildren also returns dialogs and popups owned by this window, which are windows of
        // their own. The same test means that a widget inside another window, passed as `window`,
        // would yield nothing.
        if (!widget->isVisible() || widget->window() != &window) continue;
        if (qobject_cast<const QScrollBar*>(widget)) continue;
        const QRect own = inWindow(*widget, window);
        Shown entry{widget, shownNow(own, *widget, window), std::nullopt};
        if (const std::optional<QRect> text = textRect(*widget))
            entry.text = shownNow(text->translated(own.topLeft()), *widget, window);
        shown.append(entry);
    }
    return shown;
}

// Whether a text lies behind a layer over all of it (the backdrop of a
// card), set back on purpose.
bool behindLayer(const Shown& lower, const QList<Shown>& shown, const QWidget& window) {
    for (const Shown& layer : shown)
        if (layer.widget != lower.widget && !isControl(*layer.widget) &&
            !isAncestor(*layer.widget, *lower.widget) && !isAncestor(*lower.widget, *layer.widget) &&
            layer.rect.contains(*lower.text) && paintsOver(*layer.widget, *lower.widget, window))
            return true;
    return false;
}

}  // namespace

// Each rectangle is the part that shows now, so text scrolled out of view is left out.
QList<ShownText> shownTexts(const QWidget& window) {
    const QList<Shown> shown = shownWidgets(window);
    QList<ShownText> texts;
    for (const Shown& entry : shown)
        if (entry.text && !entry.text->isEmpty() && !behindLayer(entry, shown, window))
            texts.append({entry.widget, *entry.text});
    return texts;
}

QString describe(const QWidget& widget) {
    // simplified() folds line breaks into spaces, which keeps a report on one line. Text of over
    // 60 characters becomes 59 and an ellipsis, so 60 at most.
    QString text = plainTextOf(widget).simplified();
    if (text.size() > 60) text = text.left(59) + QStringLiteral("…");
    QString line = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty()) line += QStringLiteral(" '%1'").arg(widget.objectName());
    if (!widget.accessibleName().isEmpty() && widget.accessibleName() != text)
        line += QStringLiteral(" [%1]").arg(widget.accessibleName().simplified().left(60));
    if (!text.isEmpty()) line += QStringLiteral(" \"%1\"").arg(text);
    return line;
}

QList<LayoutFault> auditLayout(const QWidget& window) {
    QList<LayoutFault> faults;
    const QList<Shown> shown = shownWidgets(window);
    for (const Shown& entry : shown) {
        const QWidget* widget = entry.widget;
        const QRect own = inWindow(*widget, window);
        // Measured afresh instead of taken from entry.text, which is already clipped to what shows
        // and could never reveal a cut.
        const std::optional<QRect> text = textRect(*widget);
        // Starts from the widget's own rectangle, so text that outgrows its widget fails even with
        // free space around it, while text below the fold of a scrolling page passes.
        const QRect reach = reachable(*widget, window);
        if (text && textMustFit(*widget)) {
            const QRect placed = text->translated(own.topLeft());
            if (!contains(reach, placed))
                faults.append({QStringLiteral("text cut"), describe(*widget),
                               QStringLiteral("its text needs %1, it can show %2")
                                   .arg(rectText(placed),
                                        reach.isEmpty() ? QStringLiteral("nothing") : rectText(reach))});
        }
        // Only widgets with no visible child are held to their hints, so one squeezed control is
        // not reported again for each container around it.
        if (isLaidOut(*widget) && !hasVisibleChild(*widget)) {
            const QSize least = leastSize(*widget);
            // With a least width of 80, a width of 79 passes and 78 is a fault; either direction
            // is enough.
            if (widget->width() + slack < least.width() || widget->height() + slack < least.height())
                faults.append({QStringLiteral("squeezed"), describe(*widget),
                               QStringLiteral("it needs at least %1×%2, it has %3")
                                   .arg(least.width())
                                   .arg(least.height())
                                   .arg(rectText(own))});
        }
        // The whole control has to be reachable, so one that is partly cut off is reported too.
        // Scroll areas count as controls, which is where their own view gets checked.
        if (isControl(*widget) && !contains(reach, own))
            faults.append(
                {QStringLiteral("out of reach"), describe(*widget),
                 QStringLiteral("it lies at %1, only %2 can be scrolled to")
                     .arg(rectText(own), reach.isEmpty() ? QStringLiteral("nothing") : rectText(reach))});
    }
    // A control over text, or two texts over each other.
    for (const Shown& lower : shown) {
        if (!lower.text || lower.text->isEmpty() || behindLayer(lower, shown, window)) continue;
        for (const Shown& upper : shown) {
            // Relatives are passed over because a child normally lies on its parent, as an
            // editor's viewport does on the editor.
            if (upper.widget == lower.widget || isAncestor(*upper.widget, *lower.widget) ||
                isAncestor(*lower.widget, *upper.widget))
                continue;
            // Each pair comes up in both orders and only the one with the upper widget painted
            // last goes on, so a pair gives at most one fault. A text under two controls still
            // gives two.
            if (!paintsOver(*upper.widget, *lower.widget, window)) continue;
            const bool textOverText = upper.text && overlaps(*upper.text, *lower.text);
            // The control's whole visible rectangle counts here, not just its words, so a button
            // with only an icon can cover text as well.
            const bool controlOverText = isControl(*upper.widget) && overlaps(upper.rect, *lower.text);
            if (!textOverText && !controlOverText) continue;
            faults.append({QStringLiteral("covered"), describe(*lower.widget),
                           QStringLiteral("its text at %1 lies under %2 at %3")
                               .arg(rectText(*lower.text), describe(*upper.widget),
                                    rectText(textOverText ? *upper.text : upper.rect))});
        }
    }
    return faults;
}

}  // namespace layoutcheck
