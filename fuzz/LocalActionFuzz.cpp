// Any bytes get suggestions, and every action answers them with a result or
// a TransformError. The first byte picks the action.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "MarrowdeckCore/TextTools/LocalAction.h"

using marrowdeck::LocalAction;
using marrowdeck::TransformError;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    LocalAction::suggested(text);
    const LocalAction action = LocalAction::allCases()[data[0] % LocalAction::caseCount];
    try {
        action.run(text);
    } catch (const TransformError&) {
    }
    return 0;
}
