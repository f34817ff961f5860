// A folder's actions: open, rename and delete it.
#include "palette/RowActions.h"

namespace stashwell::rowactions {

QList<PaletteAction> forFolder(PaletteModel& model, const marrowdeck::FolderSummary& summary) {
    QPointer<PaletteModel> self(&model);
    const marrowdeck::Folder folder = summary.folder;
    const QString section = QStringLiteral("Folder");
    return {
        {QStringLiteral("openfolder"),
         QStringLiteral("Open Folder"),
         QStringLiteral("folder"),
         section,
         PaletteShortcut::activate,
         {},
         false,
         [self, folder] {
             if (self) self->search().showFolder(folder);
         }},
        {QStringLiteral("rename"),
         QStringLiteral("Rename Folder…"),
         QStringLiteral("pencil"),
         section,
         {},
         {},
         false,
         [self, folder] {
             if (self) self->historyEdits().beginRenameFolder(folder);
         }},
        {QStringLiteral("deletefolder"),
         QStringLiteral("Delete Folder…"),
         QStringLiteral("trash"),
         section,
         {},
         {},
         true,
         [self, folder] {
             if (self) self->historyEdits().confirmDeleteFolder(folder);
         }},
    };
}

}  // namespace stashwell::rowactions
