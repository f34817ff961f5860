#include "views/kit/PopupLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QWidget>

#include "views/kit/PanelWindow.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

// A menu, a list that drops down or completes, a tool tip.
bool isPopupWindow(const QWidget& widget) {
    return widget.isWindow() && (widget.windowType() == Qt::Popup || widget.windowType() == Qt::ToolTip);
}

// The palette's window the popup was opened from, if any. A submenu is
// opened from its menu: the first popup's owner tells.
const PanelWindow* panelOf(const QWidget& popup) {
    const QWidget* owner = popup.parentWidget();
    while (owner && isPopupWindow(*owner)) owner = owner->parentWidget();
    return owner ? dynamic_cast<const PanelWindow*>(owner->window()) : nullptr;
}

void takePanelColours(QWidget& popup, const PanelWindow& panel) {
    QPalette palette = PanelWindow::paletteFor(panel.isDark());
    palette.setColor(QPalette::Highlight, Theme::forDark(panel.isDark()).accent());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    popup.setPalette(palette);
    // A list that drops down draws its rows with the colours set on its
    // view, not with those it would inherit.
    for (QAbstractItemView* view : popup.findChildren<QAbstractItemView*>()) view->setPalette(palette);
}

// The desktop's style, with its popups made opaque windows.
class PopupLookStyle final : public QProxyStyle {
public:
    using QProxyStyle::polish;
    using QProxyStyle::QProxyStyle;

    // Called before the popup's window exists and before it measures its items.
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (!isPopupWindow(*widget)) return;
        widget->setAttribute(Qt::WA_TranslucentBackground, false);
        // Set with translucency: without it Qt would not fill the window
        // before the style paints over it.
        widget->setAttribute(Qt::WA_NoSystemBackground, false);
        if (const PanelWindow* panel = panelOf(*widget)) {
            widget->setFont(widget->inherits("QTipLabel") ? Theme::captionFont() : Theme::font(13));
            takePanelColours(*widget, *panel);
            // A menu made once is shown again after the panel's appearance
            // changed: it takes the colours again each time it shows.
            widget->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* popup = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && popup)
            if (const PanelWindow* panel = panelOf(*popup)) takePanelColours(*popup, *panel);
        return QProxyStyle::eventFilter(watched, event);
    }
};

}  // namespace

void installPopupLook() { QApplication::setStyle(new PopupLookStyle(QApplication::style())); }

}  // namespace stashwell
