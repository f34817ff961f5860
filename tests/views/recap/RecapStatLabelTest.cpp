#include <gtest/gtest.h>

#include "views/recap/RecapStatLabel.h"

using stashwell::recapStatLabel;
using stashwell::recapStatsLine;
using Event = stashwell::TimeSavedTracker::Event;

TEST(RecapStatLabelTest, OnlyExactlyOneTakesTheSingular) {
    const struct {
        qint64 count;
        Event event;
        const char* label;
    } cases[] = {
        {1, Event::historyPaste, "paste"},
        {2, Event::historyPaste, "pastes"},
        {0, Event::historyPaste, "pastes"},
        {1, Event::savedPaste, "saved item used"},
        {3, Event::savedPaste, "saved items used"},
        {1, Event::screenshotText, "screenshot text paste"},
        {1, Event::meetingJoin, "meeting joined"},
        {4, Event::meetingJoin, "meetings joined"},
        {2, Event::markup, "markups"},
    };
    for (const auto& c : cases) EXPECT_EQ(recapStatLabel(c.count, c.event), c.label) << c.count;
}

TEST(RecapStatLabelTest, TheLineListsCountedActionsInTheirOrder) {
    EXPECT_EQ(recapStatsLine({{Event::screenshot, 3}, {Event::historyPaste, 12}, {Event::savedPaste, 1}}),
              "12 pastes · 1 saved item used · 3 screenshots");
    EXPECT_EQ(recapStatsLine({{Event::download, 0}}), "");
    EXPECT_EQ(recapStatsLine({}), "");
}
