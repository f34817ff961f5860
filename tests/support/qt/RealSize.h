#pragma once
// The palette where a person meets it: in its glass panel at the panel's
// fixed size (760 × 480), in the light or the dark appearance, with the
// checks of what a surface there must give its texts and controls.
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "views/panel/GlassPanel.h"
#include "views/panel/PaletteView.h"

namespace palettetest {

struct PanelAtRealSize {
    PanelAtRealSize(stashwell::PaletteModel& model, const stashwell::PaletteViewServices& services, bool dark)
        : panel(std::make_unique<stashwell::GlassPanel>(dark, false)) {
        view = new stashwell::PaletteView(model, services, panel.get());
        panel->setContent(view);
        panel->show();
        settle();
    }
    // Lets the layouts that a change asked for run.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }

    std::unique_ptr<stashwell::GlassPanel> panel;
    stashwell::PaletteView* view = nullptr;
};

// The shown wrapped labels below `root` that got less height than their
// lines need at the width they were given: their texts are cut.
inline QStringList cutTexts(const QWidget& root) {
    QStringList cut;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&root) || !label->wordWrap() || label->text().isEmpty()) continue;
        if (label->height() < label->heightForWidth(label->width())) cut << label->text();
    }
    return cut;
}

// The pairs of shown children of `parent` that lie over each other.
inline QStringList overlappingChildren(const QWidget& parent) {
    QList<QWidget*> shown;
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(&parent) && !child->isWindow()) shown << child;
    QStringList pairs;
    const auto name = [](const QWidget* w) {
        if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
        return w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : w->objectName();
    };
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                pairs << name(shown[i]) + QStringLiteral(" / ") + name(shown[j]);
    return pairs;
}

// Whether the control has at least the height it asks for and, once its
// page is scrolled to it, lies wholly inside the part of the page shown.
inline bool reachableWhole(QWidget& control) {
    if (control.height() < control.minimumSizeHint().height()) return false;
    QWidget* ancestor = control.parentWidget();
    while (ancestor && !qobject_cast<QScrollArea*>(ancestor)) ancestor = ancestor->parentWidget();
    auto* scroll = qobject_cast<QScrollArea*>(ancestor);
    if (!scroll) {
        // Without scrolling, it must lie in the window as it is.
        const QRect inWindow(control.mapTo(control.window(), QPoint(0, 0)), control.size());
        return control.window()->rect().contains(inWindow);
    }
    // Scrolled to the whole control: ensureWidgetVisible would bring in only
    // a text field's caret, leaving the rest of the field cut.
    const QPoint centre = control.mapTo(scroll->widget(), control.rect().center());
    scroll->ensureVisible(centre.x(), centre.y(), control.width() / 2 + 1, control.height() / 2 + 1);
    const QRect inViewport(control.mapTo(scroll->viewport(), QPoint(0, 0)), control.size());
    return scroll->viewport()->rect().contains(inViewport);
}

}  // namespace palettetest
