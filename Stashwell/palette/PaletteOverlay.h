#pragma once
// Which overlay covers the palette.
// Stand-in of the palette subsystem: holds only what the shell needs for now.
namespace stashwell {

enum class PaletteOverlay {
    confirm,
    renameFolder,
    renameItem,
    settings,
    onboarding,
    video,
    actions,
    folderPicker,
    editSavedItem,
    transform,
    preview,
    markup,
    recap,
};

}  // namespace stashwell
