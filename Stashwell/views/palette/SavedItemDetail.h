#pragma once
// What the detail pane shows for a saved item: its kind, title and content,
// when it was added and how often it was used. A credential shows its
// username and hides its password behind bullets until the user reveals it
// (the model ends the reveal after ten seconds).
//
// A revealed password is read once, when the reveal starts, and forgotten
// when it ends. It is drawn in a label that cannot be selected, so it never
// becomes the X11 PRIMARY selection; copying it goes only through the
// model's concealed copy (Ctrl+C on the row).
#include <QWidget>

#include <optional>

#include "MarrowdeckCore/History/SavedItem.h"

class QGridLayout;
class QLabel;
class QToolButton;

namespace stashwell {

class PaletteModel;
class SymbolTile;

class SavedItemDetail : public QWidget {
    Q_OBJECT

public:
    // Ten bullets, whatever the password's length.
    static const QString hiddenPassword;
    static const QString missingPassword;

    // Shows the saved item of the model's detail row until setSaved names one.
    explicit SavedItemDetail(PaletteModel& model, QWidget* parent = nullptr);
    ~SavedItemDetail() override;

    void setSaved(const marrowdeck::SavedItem& saved);
    const std::optional<marrowdeck::SavedItem>& saved() const { return saved_; }

    // "Once", "3 times"; none for an item never used.
    static std::optional<QString> usedText(std::int64_t useCount);

private:
    void build();
    void followDetailRow();
    void display(const std::optional<marrowdeck::SavedItem>& saved);
    // Reads the password when this item's reveal starts and drops it when it ends.
    void updateReveal();
    void forgetSecret();

    PaletteModel& model_;
    bool pinned_ = false;
    std::optional<marrowdeck::SavedItem> saved_;
    std::optional<QString> secret_;

    QWidget* content_ = nullptr;
    SymbolTile* tile_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* kindTitle_ = nullptr;
    QWidget* credentialBox_ = nullptr;
    QLabel* username_ = nullptr;
    QLabel* password_ = nullptr;
    QToolButton* reveal_ = nullptr;
    QWidget* keyringNote_ = nullptr;
    QWidget* valueBox_ = nullptr;
    QLabel* value_ = nullptr;
    QLabel* added_ = nullptr;
    QLabel* usedCaption_ = nullptr;
    QLabel* used_ = nullptr;
    QWidget* filler_ = nullptr;
};

}  // namespace stashwell
