#pragma once
// Part of the palette's composition (PaletteView): builds the cards over the
// list and the transform panel from the palette model's small objects, and
// connects what each asks for to the model's operations. The views
// themselves never see the model; tests build them here to get the same
// wiring as the palette.
#include "palette/ConfirmRequest.h"
#include "views/kit/PaletteKeyForwarder.h"

class QWidget;

namespace stashwell {

class ActionsPanel;
class CardBackdrop;
class ConfirmCard;
class PaletteModel;
class RenameCard;
class SavePicker;
class SavedForm;
class TransformView;

class PaletteCards {
public:
    // The model's key handling, for the views' key forwarders.
    static PaletteKeys keys(PaletteModel& model);

    static ActionsPanel* actionsPanel(PaletteModel& model, QWidget* parent = nullptr);
    static SavePicker* savePicker(PaletteModel& model, QWidget* parent = nullptr);
    static RenameCard* renameCard(PaletteModel& model, QWidget* parent = nullptr);
    static ConfirmCard* confirmCard(PaletteModel& model, const ConfirmRequest& request,
                                    QWidget* parent = nullptr);
    static SavedForm* savedForm(PaletteModel& model, QWidget* parent = nullptr);
    static TransformView* transformView(PaletteModel& model, QWidget* parent = nullptr);
    // The dimmed layer under `card`; a click on it dismisses the card.
    static CardBackdrop* backdrop(PaletteModel& model, QWidget* card, QWidget* parent = nullptr);
};

}  // namespace stashwell
