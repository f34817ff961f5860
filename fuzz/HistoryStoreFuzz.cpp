// Feeds arbitrary bytes to the history store wherever text from outside
// reaches it: the search field, application completion, saved-item search,
// and records decoded from JSON. Nothing may throw except a decoding error, and
// a decoded record must encode back to itself. The regression tests include
// this file and replay saved inputs through the same checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/RecordJSON.h"
#include "MarrowdeckCore/TextTools/JSONParseError.h"
#include "MarrowdeckCore/TextTools/JSONTools.h"

namespace historystorefuzz {

using namespace marrowdeck;

inline void require(bool condition) {
    if (!condition) std::abort();
}

inline const HistoryRepository& repository() {
    static const HistoryRepository instance = [] {
        HistoryRepository repository(std::make_shared<HistoryDatabase>());
        const auto now = std::chrono::system_clock::now();
        for (const char* text : {"say \"hi\" NEAR(x) OR y* 100% a_b c\\d", "Grüße ÄÖÜ", "plain words here"}) {
            repository.recordItem(ClipboardItem::textItem(text, "org.example.app", "Example App", now));
        }
        repository.addSavedItem(SavedItem("S", SavedKind::snippet, "t", "v", "u", now, std::nullopt, 0));
        return repository;
    }();
    return instance;
}

template <typename Decode>
void checkDecoding(const JSONValue& value, Decode decode) {
    try {
        const auto record = decode(value);
        require(decode(toJSON(record)) == record);
    } catch (const RecordDecodingError&) {
        // Most fuzzed values are no record: refusing them is the right
        // answer. Only a decoded record must survive the round trip, and
        // any other exception still ends the run.
    }
}

inline void check(const std::string& text) {
    const auto& history = repository();
    for (const auto& scope : {SearchScope::all(), SearchScope::pinned(), SearchScope::folder(text)}) {
        require(history.searchText(text, scope, 10).size() <= 10);
    }
    history.appCompletions(text, 5);
    history.searchSavedItems(text);
    history.hasSavedValue(text);

    JSONValue value;
    try {
        value = JSONTools::parse(text);
    } catch (const JSONParseError&) {
        return;
    }
    checkDecoding(value, clipboardItemFromJSON);
    checkDecoding(value, folderFromJSON);
    checkDecoding(value, savedItemFromJSON);
}

}  // namespace historystorefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    historystorefuzz::check(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
