/*
 * Builds one file for each situation and asks the probe whether it holds no history. The answer is
 * true for just one of them, a history that opens and has neither items nor folders; a missing or
 * unreadable file gives false, so false does not mean that data was found.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryFileProbe.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "support/CoreTestSupport.h"

using namespace marrowdeck;

TEST(HistoryFileProbeTest, OnlyAnOpenableHistoryWithoutRowsHoldsNoHistory) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        bool holdsNone;
    };
    const Case cases[] = {
        {"a fresh history", [](const std::filesystem::path& p) { HistoryDatabase database(p); }, true},
        {"a history with an item",
         [](const std::filesystem::path& p) {
             // The repository is a temporary that owns the database, so both are gone at the end
             // of this statement and the probe meets a file that this case no longer holds open.
             HistoryRepository(std::make_shared<HistoryDatabase>(p))
                 .recordItem(historytest::textItem("kept"));
         },
         false},
        {"a history with a folder",
         [](const std::filesystem::path& p) {
             // A folder without any item already counts as history, so a probe that looked at
             // items alone would give the wrong answer here.
             HistoryRepository(std::make_shared<HistoryDatabase>(p)).createFolder("Work");
         },
         false},
        {"a file that is no database", [](const std::filesystem::path& p) { std::ofstream(p) << "notes"; },
         false},
        {"no file", [](const std::filesystem::path&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const std::filesystem::path file = dir.path() / "history.sqlite";
        c.make(file);
        EXPECT_EQ(holdsNoHistory(file), c.holdsNone);
    }
}
