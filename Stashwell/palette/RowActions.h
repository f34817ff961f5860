#pragma once
// What can be done with a row, listed by the row's kind: a history item, a
// folder, a saved item, or (with no row selected) the application itself.
// The actions panel asks the kind of the selected row; each list is built
// afresh, and its actions do nothing once the model that listed them is gone.
#include <QList>
#include <QPointer>
#include <QString>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/Folder.h"
#include "MarrowdeckCore/History/SavedItem.h"
#include "palette/PaletteAction.h"
#include "palette/PaletteModel.h"

namespace stashwell {

class ImageStore;

namespace rowactions {

// The selected row's actions, or the application's with no row selected.
QList<PaletteAction> forSelection(PaletteModel& model, const ImageStore& images);
QList<PaletteAction> forItem(PaletteModel& model, const ImageStore& images,
                             const marrowdeck::ClipboardItem& item);
QList<PaletteAction> forFolder(PaletteModel& model, const marrowdeck::FolderSummary& summary);
QList<PaletteAction> forSavedItem(PaletteModel& model, const marrowdeck::SavedItem& item);
QList<PaletteAction> forApplication(PaletteModel& model);

// The application a paste goes to, as the actions name it.
QString targetAppTitle(const PaletteModel& model);

// Runs an operation of one of the model's objects, if the model is still there.
template <class Part>
std::function<void()> onModel(PaletteModel& model, Part& (PaletteModel::*part)(), void (Part::*operation)()) {
    return [self = QPointer<PaletteModel>(&model), part, operation] {
        if (self) ((self.data()->*part)().*operation)();
    };
}

// Hands a command to the shell, if the model is still there.
inline std::function<void()> sending(PaletteModel& model, PaletteCommand command) {
    return [self = QPointer<PaletteModel>(&model), command = std::move(command)] {
        if (self) self->send(command);
    };
}

}  // namespace rowactions

}  // namespace stashwell
