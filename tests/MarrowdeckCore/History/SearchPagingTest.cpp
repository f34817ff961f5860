#include <gtest/gtest.h>

#include <map>

#include "SearchPlanFixture.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

// A search read a page at a time, each page going on after the last row of
// the one before.
class SearchPagingTest : public searchplantest::SearchPlanTest {
protected:
    // Reads every search page by page, each page going on after the last
    // row of the one before, and expects the rows of one read of them all
    // (up to 300); counts the pages that came from each form.
    void expectPagesAddUp(std::int64_t page, std::map<SearchForm, int>& forms) {
        constexpr std::int64_t all = 300;
        for (const auto& query : queries()) {
            for (const auto& scope : scopes()) {
                SCOPED_TRACE(query.text + " / scope " + std::to_string(static_cast<int>(scope.kind)) +
                             " / page " + std::to_string(page));
                const auto expected = ids(query, scope, all, SearchForm::reference);
                std::vector<ClipboardItem> listed = database->writer().read(
                    [&](const Connection& c) { return runSearch(c, query, scope, page); });
                while (!listed.empty() && std::int64_t(listed.size()) % page == 0 &&
                       std::int64_t(listed.size()) < all) {
                    const auto listedCount = static_cast<std::int64_t>(listed.size());
                    const std::int64_t more = std::min(page, all - listedCount);
                    database->writer().read([&](const Connection& c) {
                        ++forms[chooseSearchForm(c, SearchStatement::conditions(query, scope),
                                                 listedCount + more)
                                    .form];
                    });
                    const auto next = repository.searchAfter(query, scope, listedCount, listed.back(), more);
                    EXPECT_TRUE(next.has_value());
                    if (!next || next->empty()) break;
                    listed.insert(listed.end(), next->begin(), next->end());
                }
                std::vector<std::string> listedIds;
                for (const auto& item : listed) listedIds.push_back(item.id);
                EXPECT_EQ(listedIds, expected);
            }
        }
    }
};

TEST_F(SearchPagingTest, PagesReadOneAfterAnotherAddUpToOneRead) {
    fill(true);
    ASSERT_TRUE(rowidOrderHolds());
    std::map<SearchForm, int> forms;
    for (const std::int64_t page : {std::int64_t{1}, std::int64_t{7}, std::int64_t{40}})
        expectPagesAddUp(page, forms);
    // The forms that go on below the last row listed, and the others, which
    // read the rows listed again.
    EXPECT_GT(forms[SearchForm::streaming], 10);
    EXPECT_GT(forms[SearchForm::appMerge], 10);
    EXPECT_GT(forms[SearchForm::gathered], 10);
}

TEST_F(SearchPagingTest, PagesAddUpWhenDatesAreOutOfOrder) {
    fill(false);
    ASSERT_FALSE(rowidOrderHolds());
    std::map<SearchForm, int> forms;
    expectPagesAddUp(7, forms);
    EXPECT_EQ(forms[SearchForm::streaming] + forms[SearchForm::appMerge], 0);
}

TEST_F(SearchPagingTest, ThePageAfterARowThatMovedOrWentIsLeftToTheReload) {
    for (int i = 0; i < 30; ++i)
        repository.recordItem(textItem("alpha " + std::to_string(i), at(std::chrono::minutes(i))));
    const SearchQuery query = SearchQuery::plainText("alpha");
    const auto firstPage = [&] {
        return database->writer().read(
            [&](const Connection& c) { return runSearch(c, query, SearchScope::all(), 10); });
    };
    // A row copied after the page was listed: the next page still goes on
    // after the last row listed.
    auto listed = firstPage();
    repository.recordItem(textItem("alpha new", at(std::chrono::minutes(40))));
    auto next = repository.searchAfter(query, SearchScope::all(), 10, listed.back(), 10);
    ASSERT_TRUE(next.has_value());
    ASSERT_EQ(next->size(), 10u);
    EXPECT_EQ(next->front().text, "alpha 19");
    // The last row used again (it moves to the top) or deleted: none.
    listed = firstPage();
    repository.markItemUsed(listed.back().id, at(std::chrono::minutes(50)));
    EXPECT_FALSE(repository.searchAfter(query, SearchScope::all(), 10, listed.back(), 10));
    listed = firstPage();
    repository.deleteItems({listed.back().id});
    EXPECT_FALSE(repository.searchAfter(query, SearchScope::all(), 10, listed.back(), 10));
}

}  // namespace
