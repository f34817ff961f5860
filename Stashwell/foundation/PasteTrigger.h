#pragma once
// How Ctrl+V in other applications relates to the palette.
#include <QString>
#include <array>
#include <optional>

namespace stashwell {

enum class PasteTrigger { holdCommandV, commandV, shortcutOnly };

inline constexpr std::array allPasteTriggers{PasteTrigger::holdCommandV, PasteTrigger::commandV,
                                             PasteTrigger::shortcutOnly};

inline QString rawValue(PasteTrigger trigger) {
    switch (trigger) {
        case PasteTrigger::holdCommandV:
            return QStringLiteral("holdCommandV");
        case PasteTrigger::commandV:
            return QStringLiteral("commandV");
        case PasteTrigger::shortcutOnly:
            return QStringLiteral("shortcutOnly");
    }
    return {};
}

// Exact, case-sensitive match of the raw text; anything else is no value.
inline std::optional<PasteTrigger> pasteTriggerFromRaw(const QString& raw) {
    for (PasteTrigger t : allPasteTriggers)
        if (rawValue(t) == raw) return t;
    return std::nullopt;
}

}  // namespace stashwell
