// Feeds arbitrary bytes to the search field's grammar and the text helpers it
// rests on, and checks what every answer must satisfy. The regression tests
// include this file and replay saved inputs through the same checks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "MarrowdeckCore/History/TextAnalysis.h"

namespace searchqueryfuzz {

inline void require(bool condition) {
    if (!condition) std::abort();
}

inline const icu::Calendar& calendar() {
    static const std::unique_ptr<icu::Calendar> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> created(icu::Calendar::createInstance(
            icu::TimeZone::createTimeZone("Europe/Berlin"), icu::Locale("de_DE"), status));
        require(U_SUCCESS(status));
        return created;
    }();
    return *instance;
}

inline void check(std::string_view text) {
    using marrowdeck::SearchQuery;
    namespace unicode = marrowdeck::unicode;
    // An instant taken from the input's length so that ranges vary too.
    const auto now = std::chrono::system_clock::time_point(
        std::chrono::seconds(1700000000 + static_cast<int64_t>(text.size()) * 86377));
    const SearchQuery query = SearchQuery::parse(text, now, calendar());
    require(unicode::isValidUtf8(query.text));
    require(query.dateRange.has_value() == query.dateLabel.has_value());
    if (query.dateRange) require(query.dateRange->start < query.dateRange->end);
    for (std::size_t i = 0; i < query.apps.size(); ++i) {
        require(!query.apps[i].empty());
        for (std::size_t j = 0; j < i; ++j) require(query.apps[i] != query.apps[j]);
    }
    // Parsing its own free text again changes nothing but quoting.
    if (query.text.find('"') == std::string::npos && query.text.find('@') == std::string::npos) {
        const SearchQuery again = SearchQuery::parse(query.text, now, calendar());
        require(again.apps.empty());
    }
    if (const auto token = SearchQuery::pendingAppToken(text)) require(unicode::isValidUtf8(*token));
    require(unicode::isValidUtf8(SearchQuery::normalizeAppName(text)));

    namespace TextAnalysis = marrowdeck::TextAnalysis;
    const std::string preview = TextAnalysis::firstLine(text, 240);
    require(unicode::isValidUtf8(preview));
    require(unicode::graphemeCount(preview) <= 241);
    // A blank text shows no preview and has no words but runs of NUL bytes
    // (NUL is blank, yet not a word separator).
    const auto words = TextAnalysis::words(text);
    const bool onlyNulWords = std::all_of(words.begin(), words.end(), [](std::string_view word) {
        return word.find_first_not_of('\0') == std::string_view::npos;
    });
    require(TextAnalysis::isBlank(text) == (preview.empty() && onlyNulWords));
    (void)TextAnalysis::isURL(text);
    require(TextAnalysis::lineCount(text) <= text.size() + 1);
}

}  // namespace searchqueryfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    searchqueryfuzz::check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
