#pragma once
// How the calendar tab shows the week; stored by its raw text.
#include <QString>

#include <optional>

namespace stashwell {

enum class CalendarViewMode { grid, list };

inline QString viewModeRawValue(CalendarViewMode mode) {
    switch (mode) {
        case CalendarViewMode::grid:
            return QStringLiteral("grid");
        case CalendarViewMode::list:
            return QStringLiteral("list");
    }
    return {};
}

// Exactly "grid" or "list"; any other text (case differs, empty) gives none.
inline std::optional<CalendarViewMode> viewModeFromRawValue(const QString& raw) {
    if (raw == QLatin1String("grid")) return CalendarViewMode::grid;
    if (raw == QLatin1String("list")) return CalendarViewMode::list;
    return std::nullopt;
}

}  // namespace stashwell
