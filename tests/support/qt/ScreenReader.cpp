#include "support/qt/ScreenReader.h"

#include <QAbstractScrollArea>
#include <QApplication>

namespace testsupport {

namespace {

// Deeper than any of our views nests.
constexpr int maxDepth = 60;

QWidget* drawingWidget(QAccessibleInterface* node) {
    for (QAccessibleInterface* at = node; at; at = at->parent())
        if (auto* widget = qobject_cast<QWidget*>(at->object())) return widget;
    return nullptr;
}

// Inside every scrolled view it sits in: a row or a control scrolled out of
// sight is not seen.
bool insideItsViewports(const QRect& rect, QWidget* widget) {
    for (QWidget* at = widget; at; at = at->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(at);
        if (!area) continue;
        const QRect viewport(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        if (!viewport.intersects(rect)) return false;
    }
    return true;
}

// Qt tells a list's accessible rows of a change only while a screen reader
// listens, and none runs on a test's display: a list filtered since the last
// read would answer with rows that are gone. Each read starts afresh, as a
// listening reader would have been told.
void forgetReadRows(QAccessibleInterface& node) {
    QAccessibleTableInterface* table = node.tableInterface();
    QWidget* view = qobject_cast<QWidget*>(node.object());
    if (!table || !view) return;
    QAccessibleTableModelChangeEvent reset(view, QAccessibleTableModelChangeEvent::ModelReset);
    table->modelChange(&reset);
}

void collect(QAccessibleInterface* node, std::vector<SeenElement>& seen, int depth) {
    if (!node || !node->isValid() || depth > maxDepth) return;
    const QAccessible::State state = node->state();
    if (state.invisible) return;
    forgetReadRows(*node);
    QWidget* widget = drawingWidget(node);
    if (!widget || !widget->isVisible()) return;
    const QRect rect = node->rect();
    if (state.offscreen || !insideItsViewports(rect, widget)) return;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty())
        seen.push_back({name, node->role(), rect, bool(state.disabled), bool(state.focused),
                        bool(state.checked), bool(state.selected), widget});
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), seen, depth + 1);
}

}  // namespace

std::vector<SeenElement> readScreen(const QWidget& root) {
    std::vector<SeenElement> seen;
    if (!root.isVisible()) return seen;
    collect(QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&root)), seen, 0);
    return seen;
}

std::optional<SeenElement> findSeen(const QWidget& root, const QString& name) {
    return findSeen(root, [&name](const QString& seen) { return seen == name; });
}

std::optional<SeenElement> findSeen(const QWidget& root, const std::function<bool(const QString&)>& matches) {
    for (const SeenElement& element : readScreen(root))
        if (matches(element.name)) return element;
    return std::nullopt;
}

std::string describeScreen(const QWidget& root) {
    QStringList lines;
    for (const SeenElement& element : readScreen(root))
        lines.append(QStringLiteral("  \"%1\" (role %2%3)")
                         .arg(element.name)
                         .arg(int(element.role))
                         .arg(element.disabled ? QStringLiteral(", disabled") : QString()));
    return (QStringLiteral("what shows:\n") + lines.join(u'\n')).toStdString();
}

bool canBeClicked(const SeenElement& element) {
    if (!element.widget || element.rect.isEmpty()) return false;
    const QPoint centre = element.rect.center();
    QWidget* window = element.widget->window();
    if (!QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(centre)) return false;
    QWidget* hit = QApplication::widgetAt(centre);
    return hit &&
           (hit == element.widget || element.widget->isAncestorOf(hit) || hit->isAncestorOf(element.widget));
}

}  // namespace testsupport
