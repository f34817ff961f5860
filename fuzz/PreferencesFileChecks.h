#pragma once
// What the preferences file's reader must satisfy for any bytes: whatever it
// reads, a save writes back so that it reads again as the same values.
// Shared by the fuzz target and the replay test; a failed check aborts.
#include <QByteArray>

#include <cstdlib>
#include <string_view>

#include "platform/linux/JsonFileUserDefaults.h"

namespace fuzzchecks {

inline void checkPreferencesFile(std::string_view input) {
    using stashwell::JsonFileUserDefaults;
    const std::optional<QVariantMap> values =
        JsonFileUserDefaults::parseText(QByteArray(input.data(), qsizetype(input.size())));
    if (!values) return;
    const std::optional<QVariantMap> again =
        JsonFileUserDefaults::parseText(JsonFileUserDefaults::textOf(*values));
    if (!again || *again != *values) std::abort();
}

}  // namespace fuzzchecks
