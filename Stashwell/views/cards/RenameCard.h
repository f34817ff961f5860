#pragma once
// Edits the custom name of a history item or the name of a folder. It draws
// and edits the rename card's text (CardText); Return saves and Escape
// cancels through the palette's keys, so the field has no submit action of
// its own.
#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "views/kit/OverlayCard.h"
#include "views/kit/PaletteKeyForwarder.h"

class QLabel;
class QLineEdit;

namespace stashwell {

class CardText;

class RenameCard : public OverlayCard {
    Q_OBJECT

public:
    static constexpr int cardWidth = 340;
    static constexpr qsizetype placeholderLength = 60;

    // What is renamed: a history item, or (with none) a folder.
    using Renamed = std::optional<marrowdeck::ClipboardItem>;

    RenameCard(CardText& text, const PaletteKeys& keys, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLineEdit* field() const { return field_; }
    QLabel* hintLabel() const { return hint_; }

    // Shows the title, placeholder and hint for what is renamed.
    void setRenamed(const Renamed& renamed);

    static QString title(const Renamed& renamed);
    static QString placeholder(const Renamed& renamed);
    static QString hint(const Renamed& renamed);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void restyle();

    CardText& text_;
    Renamed renamed_;
    QLabel* title_;
    QLineEdit* field_;
    QLabel* hint_;
};

}  // namespace stashwell
