#include "palette/TransformPanel.h"

#include "foundation/HistoryDate.h"
#include "palette/PaletteHost.h"
#include "platform/Clock.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

TransformPanel::TransformPanel(Clock& clock, TimeSavedTracker& timeSaved, PaletteHost& palette)
    : clock_(clock), timeSaved_(timeSaved), palette_(palette) {}

void TransformPanel::run(marrowdeck::LocalAction action, const marrowdeck::ClipboardItem& item) {
    if (!item.text) return;
    try {
        marrowdeck::TransformOutput output = action.run(*item.text);
        const QString text = QString::fromStdString(output.text);
        card_.setState(TransformState{action, item, std::move(output), std::nullopt, text, false});
        timeSaved_.record(TimeSavedTracker::Event::smartAction, historyDate(clock_.now()));
    } catch (const marrowdeck::TransformError& error) {
        // The panel shows the failure in place of the result.
        card_.setState(
            TransformState{action, item, std::nullopt, QString::fromStdString(error.message()), {}, false});
    }
    palette_.setOverlay(PaletteOverlay::transform);
}

void TransformPanel::sendOutput(bool useAlternate, TextDelivery delivery) {
    if (!card_.state() || !card_.state()->output) return;
    const auto& alternate = card_.state()->output->alternateText;
    const QString text =
        useAlternate && alternate ? QString::fromStdString(*alternate) : card_.state()->editedText;
    if (delivery == TextDelivery::paste)
        palette_.send(command::PasteText{text, true, false});
    else
        palette_.send(command::CopyText{text, true, false});
}

void TransformPanel::exportTable() {
    if (!card_.state() || !card_.state()->output || !card_.state()->output->table) return;
    palette_.send(command::ExportCSV{card_.state()->editedText, QStringLiteral("contacts.csv")});
}

void TransformPanel::close() {
    palette_.setOverlay(std::nullopt);
    card_.setState(std::nullopt);
    palette_.bumpSearchFocus();
}

}  // namespace stashwell
