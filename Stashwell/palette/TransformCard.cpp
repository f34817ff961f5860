#include "palette/TransformCard.h"

#include "foundation/HistoryDate.h"
#include "foundation/Publish.h"
#include "palette/PaletteModel.h"
#include "platform/Clock.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

TransformCard::TransformCard(Clock& clock, TimeSavedTracker& timeSaved, PaletteModel& palette,
                             QObject* parent)
    : QObject(parent), clock_(clock), timeSaved_(timeSaved), palette_(palette) {}

void TransformCard::setState(const std::optional<TransformState>& state) {
    publish(*this, state_, state, &TransformCard::stateChanged);
}

void TransformCard::run(marrowdeck::LocalAction action, const marrowdeck::ClipboardItem& item) {
    if (!item.text) return;
    try {
        marrowdeck::TransformOutput output = action.run(*item.text);
        const QString text = QString::fromStdString(output.text);
        setState(TransformState{action, item, std::move(output), std::nullopt, text, false});
        timeSaved_.record(TimeSavedTracker::Event::smartAction, historyDate(clock_.now()));
    } catch (const marrowdeck::TransformError& error) {
        // The panel shows the failure in place of the result.
        setState(
            TransformState{action, item, std::nullopt, QString::fromStdString(error.message()), {}, false});
    }
    palette_.setOverlay(PaletteOverlay::transform);
}

void TransformCard::sendOutput(bool useAlternate, TextDelivery delivery) {
    if (!state_ || !state_->output) return;
    const auto& alternate = state_->output->alternateText;
    const QString text = useAlternate && alternate ? QString::fromStdString(*alternate) : state_->editedText;
    if (delivery == TextDelivery::paste)
        palette_.send(command::PasteText{text, true, false});
    else
        palette_.send(command::CopyText{text, true, false});
}

void TransformCard::exportTable() {
    if (!state_ || !state_->output || !state_->output->table) return;
    palette_.send(command::ExportCSV{state_->editedText, QStringLiteral("contacts.csv")});
}

void TransformCard::close() {
    palette_.setOverlay(std::nullopt);
    setState(std::nullopt);
    palette_.bumpSearchFocus();
}

}  // namespace stashwell
