#pragma once
// The palette model as the markup session sees it: the toast, the pending
// text edit, the editor's overlay, the search field's focus, the shell's
// commands, and whether and where a paste may go.
#include "palette/MarkupSession.h"

namespace stashwell {

class PaletteModel;

class PaletteForMarkup final : public MarkupSession::Palette {
public:
    explicit PaletteForMarkup(PaletteModel& model) : model_(model) {}

    void showFailure(const QString& text) override;
    void settlePendingEdit() override;
    void showEditor(bool shown) override;
    void focusSearchField() override;
    void send(const PaletteCommand& command) override;
    bool pastingAllowed() const override;
    std::optional<QString> targetAppName() const override;

private:
    PaletteModel& model_;
};

}  // namespace stashwell
