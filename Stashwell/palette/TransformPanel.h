#pragma once
// What the transform panel does: run a transform on an item, paste, copy or
// export its text, close. It owns the panel's card (what ran, its result or
// failure, the text as edited), which the panel's view draws and edits. The
// palette model owns it; it opens and closes the panel on the model's
// overlay and sends the text out as the model's commands. Main thread only.
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/TextTools/LocalAction.h"
#include "palette/TransformCard.h"

namespace stashwell {

class Clock;
class PaletteHost;
class TimeSavedTracker;

class TransformPanel {
public:
    // What the panel does with its text.
    enum class TextDelivery { paste, copy };

    TransformPanel(Clock& clock, TimeSavedTracker& timeSaved, PaletteHost& palette);

    // The panel's state; none while no transform panel is open.
    TransformCard& card() { return card_; }
    const TransformCard& card() const { return card_; }

    // Runs the transform on the item's text (a success counts as time
    // saved) and opens the panel on its result or its failure.
    void run(marrowdeck::LocalAction action, const marrowdeck::ClipboardItem& item);
    // Pastes or copies the edited text, or the result's other form.
    void sendOutput(bool useAlternate, TextDelivery delivery);
    // Exports the edited text of a table result as a CSV file.
    void exportTable();
    // The panel goes with its transform; the search field takes the focus.
    void close();

private:
    Clock& clock_;
    TimeSavedTracker& timeSaved_;
    PaletteHost& palette_;
    TransformCard card_;
};

}  // namespace stashwell
