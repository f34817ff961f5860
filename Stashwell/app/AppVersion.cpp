/*
 * Turns the build's version macros into a text and a number; an undefined macro goes through the
 * same parser as an empty variant, which isn't a string and so gives the fallback.
 */
#include "app/AppVersion.h"

#include <QRegularExpression>

namespace stashwell {

QString shortVersionFrom(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return QStringLiteral("0");
    return value.toString();
}

qint64 buildNumberFrom(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return 0;
    const QString text = value.toString();
    // Stricter than toLongLong, which skips surrounding spaces: "+42" gives 42, " 42" gives 0.
    static const QRegularExpression wholeNumber(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!wholeNumber.match(text).hasMatch()) return 0;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? n : 0;
}

QString appShortVersion() {
#ifdef STASHWELL_VERSION
    return shortVersionFrom(QString::fromUtf8(STASHWELL_VERSION));
#else
    return shortVersionFrom(QVariant());
#endif
}

qint64 buildNumber() {
#ifdef STASHWELL_BUILD_NUMBER
    return buildNumberFrom(QString::fromUtf8(STASHWELL_BUILD_NUMBER));
#else
    return buildNumberFrom(QVariant());
#endif
}

}  // namespace stashwell
