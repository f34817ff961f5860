#pragma once
// The markup editor's host in the palette: it closes and finishes the
// editor through the palette model, offers the paste while the app may
// paste (Accessibility granted and automatic pasting on), and moves the
// panel through the model's commands.
#include "views/markup/MarkupEditorHost.h"

namespace stashwell {

class PaletteModel;

class PaletteMarkupHost : public MarkupEditorHost {
    Q_OBJECT

public:
    explicit PaletteMarkupHost(PaletteModel& model, QObject* parent = nullptr);

    void closeEditor() override;
    void finish(bool paste) override;
    bool pasteOffered() const override;
    std::optional<QString> pasteTargetName() const override;
    const Clock& clock() const override;
    void panelMoved(QPoint origin) override;
    void resetPanelPosition() override;

private:
    PaletteModel& model_;
};

}  // namespace stashwell
