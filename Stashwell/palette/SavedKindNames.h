#pragma once
// A saved kind as the palette names it (one "Email", its section "Emails")
// and the kind a text looks like, in Qt's strings.
#include <QString>

#include <string_view>

#include "MarrowdeckCore/History/SavedItem.h"

namespace stashwell {

inline QString savedKindLabel(marrowdeck::SavedKind kind) {
    const std::string_view text = marrowdeck::label(kind);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

inline QString savedKindSectionTitle(marrowdeck::SavedKind kind) {
    const std::string_view text = marrowdeck::sectionTitle(kind);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

inline marrowdeck::SavedKind savedKindOf(const QString& text) {
    return marrowdeck::detectSavedKind(text.toStdString());
}

}  // namespace stashwell
