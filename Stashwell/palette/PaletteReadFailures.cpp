#include "palette/PaletteReadFailures.h"

#include "foundation/Log.h"

namespace stashwell {

namespace {

QString described(PaletteReadFailures::Read read) {
    using Read = PaletteReadFailures::Read;
    switch (read) {
        case Read::rows:
            return QStringLiteral("can't read the palette's rows: ");
        case Read::folders:
            return QStringLiteral("can't read the folders: ");
        case Read::itemCount:
            return QStringLiteral("can't count the history's items: ");
        case Read::savedValue:
            return QStringLiteral("can't look up a saved value: ");
        case Read::appCompletion:
            return QStringLiteral("can't complete an application name: ");
    }
    return {};
}

}  // namespace

void PaletteReadFailures::failed(Read read, const std::exception& error) {
    const QString reason = QString::fromUtf8(error.what());
    const auto known = failing_.constFind(read);
    if (known != failing_.constEnd() && *known == reason) return;
    failing_.insert(read, reason);
    // A hint that is missing costs little; a list that cannot be read is the
    // history out of reach.
    if (read == Read::appCompletion || read == Read::savedValue)
        logWarning(logPalette, described(read) + reason);
    else
        logError(logPalette, described(read) + reason);
}

void PaletteReadFailures::succeeded(Read read) { failing_.remove(read); }

}  // namespace stashwell
