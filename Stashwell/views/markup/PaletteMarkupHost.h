#pragma once
// The markup editor's host in the palette: it closes and finishes the
// editor through the palette's markup session, offers the paste while the
// session does (pasting allowed and automatic pasting on), and moves the
// panel through it.
#include "views/markup/MarkupEditorHost.h"

namespace stashwell {

class MarkupSession;

class PaletteMarkupHost : public MarkupEditorHost {
    Q_OBJECT

public:
    explicit PaletteMarkupHost(MarkupSession& session, QObject* parent = nullptr);

    void closeEditor() override;
    void finish(bool paste) override;
    bool pasteOffered() const override;
    std::optional<QString> pasteTargetName() const override;
    const Clock& clock() const override;
    void panelMoved(QPoint origin) override;
    void resetPanelPosition() override;

private:
    MarkupSession& session_;
};

}  // namespace stashwell
