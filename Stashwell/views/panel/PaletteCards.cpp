/*
 * Makes one card at a time under `parent` and ties it to the model in both directions: the card's
 * signals call model operations, and the model's change signals make the card refresh or take a
 * new value. The card is the context object of the connections that update it, so these end when
 * it is deleted, even if the model lives on. The lambdas hold the model by reference, so it must
 * outlive the cards.
 */
#include "views/panel/PaletteCards.h"

#include <functional>

#include "palette/PaletteModel.h"
#include "views/cards/ActionsPanel.h"
#include "views/cards/CardBackdrop.h"
#include "views/cards/ConfirmCard.h"
#include "views/cards/RenameCard.h"
#include "views/cards/SavePicker.h"
#include "views/cards/SavedForm.h"
#include "views/transform/TransformView.h"

namespace stashwell {

namespace {

// The item the rename card names, none while a folder is renamed.
RenameCard::Renamed renamed(const PaletteModel& model) {
    // A leaving card can stay alive through its fade while the overlay is already gone or
    // replaced, so a missing overlay and one without an item both give nullopt.
    if (const auto& overlay = model.overlay(); overlay && overlay->item()) return *overlay->item();
    return std::nullopt;
}

// Both card lists depend on the selected row, the rows and the folders: a
// change of any reads the list again, and a click asks `choose` of the model.
void follow(SearchableCardList& card, PaletteModel& model, const std::function<void()>& choose) {
    // The braced list deduces a single type, so a signal added here must have the same signature
    // as the others.
    for (auto signal :
         {&SearchSession::selectedIDChanged, &SearchSession::rowsChanged, &SearchSession::foldersChanged})
        QObject::connect(&model.search(), signal, &card, &SearchableCardList::refresh);
    // `choose` takes no arguments: it works from the model's own state, not from anything
    // entryChosen may carry.
    QObject::connect(&card, &SearchableCardList::entryChosen, &model, choose);
}

}  // namespace

PaletteKeys PaletteCards::keys(PaletteModel& model) {
    return [&model](const PaletteKeyEvent& event) { return model.handleKey(event); };
}

ActionsPanel* PaletteCards::actionsPanel(PaletteModel& model, QWidget* parent) {
    // The actions go in as a function, so a refresh reads those that apply at that moment, not a
    // list fixed when the card was built.
    auto* panel = new ActionsPanel(
        model.actionsCard().filter(), [&model] { return model.actionsCard().filtered(); }, keys(model),
        parent);
    follow(*panel, model, [&model] { model.actionsCard().runSelected(); });
    // The actions also follow what the selected row is and where it goes.
    QObject::connect(&model.status(), &PaletteStatus::targetAppChanged, panel, &ActionsPanel::refresh);
    QObject::connect(&model.sensitiveBlur(), &SensitiveBlur::versionChanged, panel, &ActionsPanel::refresh);
    QObject::connect(&model.savedItems().card(), &SavedItemCard::revealedCredentialIDChanged, panel,
                     &ActionsPanel::refresh);
    return panel;
}

SavePicker* PaletteCards::savePicker(PaletteModel& model, QWidget* parent) {
    auto* picker = new SavePicker(
        model.savePicker().filter(), [&model] { return model.savePicker().targets(); }, keys(model), parent);
    follow(*picker, model, [&model] { model.savePicker().choose(); });
    return picker;
}

RenameCard* PaletteCards::renameCard(PaletteModel& model, QWidget* parent) {
    auto* card = new RenameCard(model.historyEdits().renameDraft(), keys(model), parent);
    // PaletteView builds this card while overlayChanged is being delivered, and a connection made
    // during an emission misses it, so the first value is set by hand.
    card->setRenamed(renamed(model));
    QObject::connect(&model, &PaletteModel::overlayChanged, card,
                     [card, &model] { card->setRenamed(renamed(model)); });
    return card;
}

ConfirmCard* PaletteCards::confirmCard(PaletteModel& model, const ConfirmRequest& request, QWidget* parent) {
    auto* card = new ConfirmCard(request, parent);
    QObject::connect(card, &ConfirmCard::cancelled, &model, &PaletteModel::closeCard);
    // The request is captured by value: PaletteView passes one from an overlay local to its
    // refresh, which is gone long before the user confirms.
    QObject::connect(card, &ConfirmCard::confirmed, &model, [&model, request] { model.confirm(request); });
    return card;
}

SavedForm* PaletteCards::savedForm(PaletteModel& model, QWidget* parent) {
    auto* form = new SavedForm(model.savedItems().card(), keys(model), parent);
    QObject::connect(form, &SavedForm::commitRequested, &model,
                     [&model] { model.savedItems().commitDraft(); });
    QObject::connect(form, &SavedForm::cancelled, &model, &PaletteModel::dismissCard);
    return form;
}

TransformView* PaletteCards::transformView(PaletteModel& model, QWidget* parent) {
    auto* panel = new TransformView(model.transformPanel().card(), keys(model), parent);
    // The signals below report later changes only, so a toast already up and the present target
    // have to be set here.
    panel->setToast(model.status().toast(), model.status().toastKind());
    panel->setTargetAppName(model.status().targetAppName());
    QObject::connect(&model.status(), &PaletteStatus::toastChanged, panel, [panel, &model] {
        panel->setToast(model.status().toast(), model.status().toastKind());
    });
    QObject::connect(&model.status(), &PaletteStatus::targetAppChanged, panel,
                     [panel, &model] { panel->setTargetAppName(model.status().targetAppName()); });
    QObject::connect(panel, &TransformView::closeRequested, &model,
                     [&model] { model.transformPanel().close(); });
    return panel;
}

CardBackdrop* PaletteCards::backdrop(PaletteModel& model, QWidget* card, QWidget* parent) {
    auto* layer = new CardBackdrop(card, parent);
    QObject::connect(layer, &CardBackdrop::dismissed, &model, &PaletteModel::dismissCard);
    return layer;
}

}  // namespace stashwell
