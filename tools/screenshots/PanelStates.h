#pragma once
// Every state of the palette the screenshots show and the layout check
// walks, one list: the palette's own states, the markup editor's, the
// calendar's, the welcome tour's and the settings pages. Each is shown in
// the panel at its real size, the size a person meets it at. A state added
// to any of the lists it gathers is rendered and checked with the others.
#include <QList>
#include <QString>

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

struct PanelState {
    QString name;
    std::function<std::unique_ptr<ShownPanel>(bool dark)> show;
};

QList<PanelState> panelStates();

// The workspace the applications' icons come from; none leaves the rows
// with the kinds' symbols.
void useIconWorkspace(stashwell::FakeWorkspace* workspace);

}  // namespace screenshots
