#pragma once
// Edits the custom name of a history item or the name of a folder. The text
// lives in the model (renameDraft); Return saves and Escape cancels through
// the model's keys, so the field has no submit action of its own.
#include "views/palette/OverlayCard.h"

class QLabel;
class QLineEdit;

namespace stashwell {

class PaletteModel;

class RenameCard : public OverlayCard {
    Q_OBJECT

public:
    static constexpr int cardWidth = 340;
    static constexpr qsizetype placeholderLength = 60;

    explicit RenameCard(PaletteModel& model, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLineEdit* field() const { return field_; }
    QLabel* hintLabel() const { return hint_; }

    // Title, placeholder and hint for the model's overlay.
    static QString title(const PaletteModel& model);
    static QString placeholder(const PaletteModel& model);
    static QString hint(const PaletteModel& model);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void restyle();

    PaletteModel& model_;
    QLabel* title_;
    QLineEdit* field_;
    QLabel* hint_;
};

}  // namespace stashwell
