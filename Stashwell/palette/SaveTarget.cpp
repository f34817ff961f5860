#include "palette/SaveTarget.h"

namespace stashwell {

QString SaveTarget::id() const {
    if (const Quick* q = quick())
        return QStringLiteral("q-") + QString::fromUtf8(marrowdeck::rawValue(q->kind));
    if (const auto* f = folder()) return QStringLiteral("f-") + QString::fromStdString(f->folder.id);
    return QStringLiteral("new-") + createFolder()->name;
}

}  // namespace stashwell
