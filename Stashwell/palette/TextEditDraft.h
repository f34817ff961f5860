#pragma once
// The detail pane's inline text edit that is not saved yet: the last text
// typed into an item, written to the history a short pause after the last
// change, or at once when the user saves, leaves the editor or pastes. A
// save that reached the history moves `savedToken` on (savedTokenChanged),
// which the editor follows to call its text stored. A write that fails is
// logged and reported (saveFailed, with the toast's text); the edit stays
// pending, not tried again on its own, until the next save the user brings
// about. The palette model owns it. Main thread only.
#include <QObject>
#include <QString>

#include <optional>

#include "foundation/Debouncer.h"

namespace marrowdeck {
class HistoryRepository;
}  // namespace marrowdeck

namespace stashwell {

class Clock;

class TextEditDraft : public QObject {
    Q_OBJECT

public:
    static constexpr double delaySeconds = 0.6;

    // What became of a save.
    enum class Outcome {
        nothingPending,
        saved,
        // The edit emptied the item: dropped, the item keeps its text.
        emptied,
        // The history refused the write: reported, the edit stays pending.
        failed,
        // The item went meanwhile.
        itemGone,
    };

    TextEditDraft(marrowdeck::HistoryRepository& repository, Clock& clock, QObject* parent = nullptr);

    // The editor changed the item's text; saved after a pause.
    void schedule(const QString& itemID, const QString& text);
    // Saves the pending edit now.
    Outcome commit();
    // The editor's text is the stored text again: a pending edit of that
    // item is dropped, so an older draft cannot overwrite it.
    void cancel(const QString& itemID);
    bool hasPending() const { return pending_.has_value(); }
    // Moves on with each save that reached the history.
    qint64 savedToken() const { return savedToken_; }

signals:
    void savedTokenChanged();
    void saveFailed(const QString& message);

private:
    struct Edit {
        QString id;
        QString text;
    };

    marrowdeck::HistoryRepository& repository_;
    std::optional<Edit> pending_;
    Debouncer save_;
    qint64 savedToken_ = 0;
};

}  // namespace stashwell
