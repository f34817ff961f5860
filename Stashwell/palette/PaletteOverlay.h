#pragma once
// What covers the palette's list: a card (confirm, rename, actions, save
// picker, saved-item form, preview, recap) or a screen of its own (settings,
// onboarding, video, transform, markup). The confirm and rename cards carry
// what they are about.
#include <QtGlobal>

#include <variant>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/Folder.h"
#include "palette/ConfirmRequest.h"

namespace stashwell {

class PaletteOverlay {
public:
    enum Kind {
        confirm,
        renameFolder,
        renameItem,
        settings,
        onboarding,
        video,
        actions,
        folderPicker,
        editSaved,
        transform,
        preview,
        markup,
        recap,
    };

    // The overlays without a payload.
    PaletteOverlay(Kind kind) : kind_(kind) {
        Q_ASSERT(kind != confirm && kind != renameFolder && kind != renameItem);
    }
    static PaletteOverlay confirmation(ConfirmRequest request) {
        return PaletteOverlay(confirm, std::move(request));
    }
    static PaletteOverlay folderRename(marrowdeck::Folder folder) {
        return PaletteOverlay(renameFolder, std::move(folder));
    }
    static PaletteOverlay itemRename(marrowdeck::ClipboardItem item) {
        return PaletteOverlay(renameItem, std::move(item));
    }

    Kind kind() const { return kind_; }
    const ConfirmRequest* confirmRequest() const { return std::get_if<ConfirmRequest>(&payload_); }
    const marrowdeck::Folder* folder() const { return std::get_if<marrowdeck::Folder>(&payload_); }
    const marrowdeck::ClipboardItem* item() const {
        return std::get_if<marrowdeck::ClipboardItem>(&payload_);
    }

    // An overlay is tested by its case.
    friend bool operator==(const PaletteOverlay& overlay, Kind kind) { return overlay.kind_ == kind; }
    // Same case and the same payload (a confirmation by its request's id).
    friend bool operator==(const PaletteOverlay& a, const PaletteOverlay& b) {
        if (a.kind_ != b.kind_) return false;
        if (a.confirmRequest() && b.confirmRequest()) return a.confirmRequest()->id == b.confirmRequest()->id;
        if (a.folder() && b.folder()) return *a.folder() == *b.folder();
        if (a.item() && b.item()) return *a.item() == *b.item();
        return true;
    }

private:
    using Payload =
        std::variant<std::monostate, ConfirmRequest, marrowdeck::Folder, marrowdeck::ClipboardItem>;
    PaletteOverlay(Kind kind, Payload payload) : kind_(kind), payload_(std::move(payload)) {}

    Kind kind_;
    Payload payload_;
};

}  // namespace stashwell
