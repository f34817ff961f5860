#pragma once
// A palette in the week of Monday 14 December 2026 whose last recap was the
// week before, with helpers that count actions and use texts.
#include <QLabel>
#include <QPushButton>

#include <chrono>

#include "support/qt/PaletteFixture.h"
#include "views/recap/RecapItemRow.h"

namespace palettetest {

using Event = TimeSavedTracker::Event;

struct RecapRig {
    RecapRig() {
        f.clock.wallStart_ = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        f.defaults.setValue("recap.lastWeekSeen", "2026-12-07");
        f.prefs.set(pref::hasCompletedOnboarding, true);
    }
    RecapState& recap() { return f.model().recapState(); }
    ClipboardItem used(const std::string& text, int uses, const std::string& app = {}) {
        const ClipboardItem item = f.addText(text, 0, app);
        for (int paste = 1; paste < uses; ++paste) f.history().markItemUsed(item.id, item.lastUsedAt);
        return item;
    }
    void count(Event event, int times) {
        for (int i = 0; i < times; ++i)
            f.timeSaved.record(event, std::chrono::system_clock::time_point(
                                          std::chrono::milliseconds(f.clock.now().toMSecsSinceEpoch())));
    }
    QStringList texts(QWidget& parent) {
        QStringList result;
        for (QLabel* label : parent.findChildren<QLabel*>())
            if (label->isVisibleTo(&parent) && !label->text().isEmpty()) result.append(label->text());
        return result;
    }
    // What the card shows now (a change replaces its content).
    QList<RecapItemRow*> rows(QWidget& card) {
        QList<RecapItemRow*> result;
        for (RecapItemRow* row : card.findChildren<RecapItemRow*>())
            if (row->isVisibleTo(&card)) result.append(row);
        return result;
    }
    QPushButton* button(QWidget& parent, const QString& name) {
        for (QPushButton* candidate : parent.findChildren<QPushButton*>())
            if (candidate->objectName() == name && candidate->isVisibleTo(&parent)) return candidate;
        return nullptr;
    }

    PaletteFixture f;
};

}  // namespace palettetest
