#pragma once
// The item detail's host in the palette: each request goes to the palette
// model's operation of the same meaning, and the model's paste target and
// text saves are passed on as the host's signals.
#include "views/detail/ItemDetailHost.h"

namespace stashwell {

class PaletteModel;

class PaletteItemDetailHost : public ItemDetailHost {
    Q_OBJECT

public:
    explicit PaletteItemDetailHost(PaletteModel& model, QObject* parent = nullptr);

    bool handleEditorKey(const PaletteKeyEvent& event) override;
    void scheduleTextEdit(const QString& itemID, const QString& text) override;
    void cancelTextEdit(const QString& itemID) override;
    void commitTextEdit() override;
    void openMarkup(const marrowdeck::ClipboardItem& item) override;
    void toggleSensitiveBlur(const marrowdeck::ClipboardItem& item) override;
    void saveSelected() override;
    void copyText(const QString& text, bool recordInHistory) override;
    void pasteText(const QString& text) override;
    std::optional<QString> pasteTargetName() const override;

private:
    PaletteModel& model_;
};

}  // namespace stashwell
