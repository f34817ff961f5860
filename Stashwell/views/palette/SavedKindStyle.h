#pragma once
// How a saved kind is drawn wherever it appears (rows, the save picker, the
// saved-item form and detail): its title, its symbol and its tint.
#include <QColor>
#include <QString>

#include "MarrowdeckCore/History/SavedItem.h"
#include "views/palette/Theme.h"

namespace stashwell::savedkind {

// "Email", "Link", "Credential", "Snippet".
inline QString title(marrowdeck::SavedKind kind) {
    const std::string_view text = marrowdeck::label(kind);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

inline QString symbol(marrowdeck::SavedKind kind) {
    switch (kind) {
        case marrowdeck::SavedKind::email:
            return QStringLiteral("envelope.fill");
        case marrowdeck::SavedKind::link:
            return QStringLiteral("link");
        case marrowdeck::SavedKind::credential:
            return QStringLiteral("key.fill");
        case marrowdeck::SavedKind::snippet:
            break;
    }
    return QStringLiteral("text.quote");
}

inline QColor tint(marrowdeck::SavedKind kind, const Theme& theme) {
    switch (kind) {
        case marrowdeck::SavedKind::email:
            return theme.blue();
        case marrowdeck::SavedKind::link:
            return theme.teal();
        case marrowdeck::SavedKind::credential:
            return theme.yellow();
        case marrowdeck::SavedKind::snippet:
            break;
    }
    return theme.indigo();
}

}  // namespace stashwell::savedkind
