#pragma once
// The text operations that run locally on a history item: the JSON actions,
// contacts to CSV, white-space and line clean-ups, case changes and URL
// encoding. Pure functions; safe on any thread.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "MarrowdeckCore/TextTools/TransformError.h"
#include "MarrowdeckCore/TextTools/TransformOutput.h"

namespace marrowdeck {

class LocalAction {
public:
    enum Case {
        formatJSON,
        minifyJSON,
        validateJSON,
        jsonKeyPaths,
        contactsToCSV,
        trimWhitespace,
        joinLines,
        uppercase,
        lowercase,
        titleCase,
        sortLines,
        removeDuplicateLines,
        urlEncode,
        urlDecode,
    };
    static constexpr std::size_t caseCount = 14;

    constexpr LocalAction(Case value) : case_(value) {}

    // Every action in the order the palette lists them.
    static const std::array<LocalAction, caseCount>& allCases();
    // The action whose raw value (its case name) is `rawValue`, if any.
    static std::optional<LocalAction> fromRawValue(std::string_view rawValue);

    Case value() const { return case_; }
    std::string_view rawValue() const;
    std::string_view title() const;
    // The name of the symbol image shown beside the title.
    std::string_view symbol() const;
    // Space-separated extra words the action list is searched by.
    std::string_view keywords() const;

    // The actions worth offering for the text, best first, each once.
    static std::vector<LocalAction> suggested(std::string_view text);

    // Runs the action on the text; throws TransformError.
    TransformOutput run(std::string_view text) const;

    friend bool operator==(LocalAction a, LocalAction b) { return a.case_ == b.case_; }

private:
    Case case_;
};

}  // namespace marrowdeck

template <>
struct std::hash<marrowdeck::LocalAction> {
    std::size_t operator()(marrowdeck::LocalAction action) const noexcept {
        return std::hash<int>()(static_cast<int>(action.value()));
    }
};
