#pragma once
// Every state of the palette the screenshots show and the layout check
// walks, one list: the palette's own states, the markup editor's, the
// calendar's, the welcome tour's and the settings pages. Each is shown in
// the panel at its real size, the size a person meets it at. A state added
// to any of the lists it gathers is rendered and checked with the others.
#include <QList>
#include <QString>

class QWidget;

#include <functional>
#include <memory>

namespace stashwell {
class FakeWorkspace;
class GlassPanel;
}  // namespace stashwell

namespace screenshots {

// A state brought about and shown: the panel with the palette's view over
// the fakes it draws, which it owns.
class ShownPanel {
public:
    virtual ~ShownPanel() = default;
    virtual stashwell::GlassPanel& panel() = 0;
};

// The appearance a state is shown in: built in it from the start, or
// built in the other one and switched to it in place, as a person switching
// the desktop's appearance with the palette open sees it. What the state
// does once the panel shows (opening a menu) comes after the switch.
struct Appearance {
    bool dark;
    bool switched = false;
};

struct PanelState {
    QString name;
    std::function<std::unique_ptr<ShownPanel>(Appearance)> show;
};

// The popup windows shown over the panel (an open menu), in their order.
QList<QWidget*> shownPopups();

QList<PanelState> panelStates();

// The workspace the applications' icons come from; none leaves the rows
// with the kinds' symbols.
void useIconWorkspace(stashwell::FakeWorkspace* workspace);

}  // namespace screenshots
