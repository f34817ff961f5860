#include <gtest/gtest.h>

#include <random>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/AppCompletionPlan.h"
#include "MarrowdeckCore/History/HistoryRepository.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

struct App {
    std::optional<std::string> name;
    std::optional<std::string> bundleID;
};

// Applications that record one spelling each, among them names with spaces,
// capitals, LIKE wildcards, letters beyond ASCII, the same name under two
// bundle identifiers, and rows without a name or without a bundle.
const std::vector<App> apps{
    {"Google Chrome", "com.google.Chrome"},
    {"Terminal", "org.gnome.Terminal"},
    {"GNOME Terminal", std::nullopt},
    {"Code Studio", "com.a.code"},
    {"Code Studio", "com.b.code"},
    {"Text Editor", "org.gnome.TextEditor"},
    {"50%_off", std::nullopt},
    {"Écrire Vite", "org.ecrire"},
    {std::nullopt, "com.no.name"},
    {"Team Chat", "com.teamchat"},
    {"Weather", "org.gnome.Weather"},
};

}  // namespace

// The planned completion answers as the reference statement does, for every
// prefix and limit, on a history of applications used in random order.
TEST(AppCompletionPlanTest, AnswersAsTheReference) {
    const auto database = memoryDatabase();
    HistoryRepository repository{database};
    std::mt19937 random(7);
    for (int i = 0; i < 400; ++i) {
        const App& app = apps[random() % apps.size()];
        auto item = textItem("item " + std::to_string(i), at(std::chrono::seconds(random() % 100000)));
        item.sourceAppName = app.name;
        item.sourceBundleID = app.bundleID;
        repository.recordItem(item);
    }
    const char* prefixes[] = {"",     "t",  "te",  "ter",  "term", "terminal", "gnome",   "codest", "CodeSt",
                              "stu",  "c",  "50%", "50%_", "%",    "_",        "é",       "écrire", "vite",
                              "chat", "zz", "wea", "ch",   "e",    "o",        "gnometer"};
    for (const char* prefix : prefixes) {
        for (const std::int64_t limit : {1, 3, 20}) {
            SCOPED_TRACE(std::string(prefix) + " limit " + std::to_string(limit));
            const std::string lowered = unicode::toLower(prefix);
            database->writer().read([&](const Connection& connection) {
                const auto planned = plannedAppCompletions(connection, lowered, limit);
                ASSERT_TRUE(planned);
                EXPECT_EQ(*planned, referenceAppCompletions(connection, lowered, limit));
            });
        }
    }
}

TEST(AppCompletionPlanTest, APrefixWithSpaceGoesToTheReference) {
    const auto database = memoryDatabase();
    database->writer().read([&](const Connection& connection) {
        EXPECT_FALSE(plannedAppCompletions(connection, "code st", 1));
        EXPECT_TRUE(referenceAppCompletions(connection, "code st", 1).empty());
    });
}
