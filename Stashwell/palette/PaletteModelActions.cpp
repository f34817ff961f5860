// The actions panel: the selected row's actions as its kind lists them, their
// filter, and the transform panel that a smart action opens.
#include "foundation/HistoryDate.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteText.h"
#include "palette/RowActions.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

QList<PaletteAction> PaletteModel::availableActions() {
    const std::optional<int> index = search_.selectedIndex();
    if (!index) return rowactions::forApplication(*this);
    const PaletteRow& row = search_.rows()[*index];
    if (const auto* summary = row.folder()) return rowactions::forFolder(*this, *summary);
    if (const auto* saved = row.saved()) return rowactions::forSavedItem(*this, *saved);
    return rowactions::forItem(*this, images_, *row.item());
}

QList<PaletteAction> PaletteModel::filteredActions() {
    QList<PaletteAction> actions = availableActions();
    const QString needle = paletteText::trimmedSpacesAndTabs(actionsFilter_.query()).toLower();
    if (needle.isEmpty()) return actions;
    const QStringList words = needle.split(u' ', Qt::SkipEmptyParts);
    QList<PaletteAction> kept;
    for (PaletteAction& action : actions) {
        const QString text = (action.title + u' ' + action.keywords + u' ' + action.section).toLower();
        if (std::all_of(words.cbegin(), words.cend(),
                        [&](const QString& word) { return text.contains(word); }))
            kept.append(std::move(action));
    }
    return kept;
}

void PaletteModel::openActions() {
    actionsFilter_.setQuery(QString());
    actionsFilter_.setIndex(0);
    setOverlay(PaletteOverlay::actions);
}

void PaletteModel::runSelectedAction() {
    const QList<PaletteAction> actions = filteredActions();
    if (actionsFilter_.index() < 0 || actionsFilter_.index() >= actions.size()) return;
    setOverlay(std::nullopt);
    if (const auto& perform = actions[actionsFilter_.index()].perform) perform();
    // An action that opened another overlay keeps the focus there.
    if (!overlay_) bumpSearchFocus();
}

void PaletteModel::runSmartAction(marrowdeck::LocalAction action, const marrowdeck::ClipboardItem& item) {
    if (!item.text) return;
    try {
        marrowdeck::TransformOutput output = action.run(*item.text);
        const QString text = QString::fromStdString(output.text);
        transformCard_.setState(TransformState{action, item, std::move(output), std::nullopt, text, false});
        timeSaved_.record(TimeSavedTracker::Event::smartAction, historyDate(clock_.now()));
    } catch (const marrowdeck::TransformError& error) {
        // The panel shows the failure in place of the result.
        transformCard_.setState(
            TransformState{action, item, std::nullopt, QString::fromStdString(error.message()), {}, false});
    }
    setOverlay(PaletteOverlay::transform);
}

void PaletteModel::sendTransformOutput(bool useAlternate, TextDelivery delivery) {
    if (!transformCard_.state() || !transformCard_.state()->output) return;
    const auto& alternate = transformCard_.state()->output->alternateText;
    const QString text =
        useAlternate && alternate ? QString::fromStdString(*alternate) : transformCard_.state()->editedText;
    if (delivery == TextDelivery::paste)
        send(command::PasteText{text, true, false});
    else
        send(command::CopyText{text, true, false});
}

void PaletteModel::exportTransformTable() {
    if (!transformCard_.state() || !transformCard_.state()->output || !transformCard_.state()->output->table)
        return;
    send(command::ExportCSV{transformCard_.state()->editedText, QStringLiteral("contacts.csv")});
}

}  // namespace stashwell
