#pragma once
// What a person sees of the real program's windows, read as a screen reader
// reads it: the accessible elements (names, roles, places on the screen)
// under a widget, leaving out what is hidden or scrolled out of sight. The
// walk finds what it clicks by these names, so a control without a name, or
// one that is covered, cannot be clicked by it either.
#include <QAccessible>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

struct SeenElement {
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    // On the screen, in global coordinates.
    QRect rect;
    bool disabled = false;
    bool focused = false;
    bool checked = false;
    bool selected = false;
    // The widget that draws it (for an item of a list, the list).
    QWidget* widget = nullptr;
};

// Every element with a name under `root` that is shown (not hidden and not
// scrolled out of its view), in the order a screen reader visits them.
std::vector<SeenElement> readScreen(const QWidget& root);

// The first element under `root` whose name is exactly `name`.
std::optional<SeenElement> findSeen(const QWidget& root, const QString& name);
// The first element under `root` whose name satisfies `matches`.
std::optional<SeenElement> findSeen(const QWidget& root, const std::function<bool(const QString&)>& matches);

// The names under `root`, one a line, for a failure's message.
std::string describeScreen(const QWidget& root);

// Whether a click at the centre of the element reaches it: it is on the
// screen inside its window and nothing of ours covers it there.
bool canBeClicked(const SeenElement& element);

}  // namespace testsupport
