#pragma once
// What the local transforms must satisfy for any bytes: suggestions, and an
// answer from the action that the first byte picks (a result or a
// TransformError, nothing else). Shared by the fuzz target and the replay
// test; anything else thrown ends the program.
#include <string_view>

#include "MarrowdeckCore/TextTools/LocalAction.h"

namespace fuzzchecks {

inline void checkLocalAction(std::string_view input) {
    using marrowdeck::LocalAction;
    if (input.empty()) return;
    const std::string_view text = input.substr(1);
    LocalAction::suggested(text);
    const LocalAction action =
        LocalAction::allCases()[static_cast<unsigned char>(input[0]) % LocalAction::caseCount];
    try {
        action.run(text);
    } catch (const marrowdeck::TransformError&) {
        // A tool may refuse a text with its own error (that is how users are
        // told); anything else escaping, or a crash, is what the fuzzer seeks.
    }
}

}  // namespace fuzzchecks
