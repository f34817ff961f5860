#pragma once
// The transform panel: its state (what ran, its result or failure, the text
// as edited), with its own change signal that fires only when the state
// changed, and what the panel does (run a transform on an item, paste, copy
// or export its text, close). The panel's view draws the state and writes
// the user's edits. The palette model owns it; it opens and closes the
// panel on the model's overlay and sends the text out as the model's
// commands. Main thread only.
#include <QObject>

#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/TextTools/LocalAction.h"
#include "palette/TransformState.h"

namespace stashwell {

class Clock;
class PaletteModel;
class TimeSavedTracker;

class TransformCard : public QObject {
    Q_OBJECT

public:
    // What the panel does with its text.
    enum class TextDelivery { paste, copy };

    TransformCard(Clock& clock, TimeSavedTracker& timeSaved, PaletteModel& palette,
                  QObject* parent = nullptr);

    // None while no transform panel is open.
    const std::optional<TransformState>& state() const { return state_; }
    void setState(const std::optional<TransformState>& state);

    // Runs the transform on the item's text (a success counts as time
    // saved) and opens the panel on its result or its failure.
    void run(marrowdeck::LocalAction action, const marrowdeck::ClipboardItem& item);
    // Pastes or copies the edited text, or the result's other form.
    void sendOutput(bool useAlternate, TextDelivery delivery);
    // Exports the edited text of a table result as a CSV file.
    void exportTable();
    // The panel goes with its transform; the search field takes the focus.
    void close();

signals:
    void stateChanged();

private:
    Clock& clock_;
    TimeSavedTracker& timeSaved_;
    PaletteModel& palette_;
    std::optional<TransformState> state_;
};

}  // namespace stashwell
