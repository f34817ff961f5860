#pragma once
// What the detail pane shows for a saved item: its kind, title and content,
// when it was added and how often it was used. A credential shows its
// username and hides its password behind bullets until the user reveals it
// (the saved-item card ends the reveal after ten seconds).
//
// A revealed password comes from the card once the keyring has answered
// (bullets until then), and the label lets go of it when it ends. It is drawn in a label that cannot be
// selected, so it never becomes the X11 PRIMARY selection; copying it goes
// only through the palette's concealed copy (Ctrl+C on the row).
#include <QWidget>

#include <optional>

#include "MarrowdeckCore/History/SavedItem.h"

class QGridLayout;
class QLabel;
class QToolButton;

namespace stashwell {

class Clock;
class SavedItemCard;
class SearchSession;
class SymbolTile;

class SavedItemDetail : public QWidget {
    Q_OBJECT

public:
    // Ten bullets, whatever the password's length.
    static const QString hiddenPassword;
    static const QString missingPassword;

    // Shows the saved item of the session's detail row until setSaved names
    // one; its reveal is the card's; "Added" counts from the clock's now.
    SavedItemDetail(const SearchSession& search, SavedItemCard& card, const Clock& clock,
                    QWidget* parent = nullptr);
    ~SavedItemDetail() override;

    void setSaved(const marrowdeck::SavedItem& saved);
    const std::optional<marrowdeck::SavedItem>& saved() const { return saved_; }

    // "Once", "3 times"; none for an item never used.
    static std::optional<QString> usedText(std::int64_t useCount);

private:
    void build();
    void followDetailRow();
    void display(const std::optional<marrowdeck::SavedItem>& saved);
    // Shows the password while this item's reveal lasts and the card has it.
    void updateReveal();
    void forgetSecret();

    const SearchSession& search_;
    SavedItemCard& card_;
    const Clock& clock_;
    bool pinned_ = false;
    std::optional<marrowdeck::SavedItem> saved_;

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
