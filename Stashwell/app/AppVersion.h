#pragma once
// The application's two version readings: the marketing version text and the
// build number. Both come from the build (STASHWELL_VERSION,
// STASHWELL_BUILD_NUMBER); the parsing rules are those of the information
// dictionary the versions stand for, so a malformed value degrades to "0"/0.
#include <QString>
#include <QVariant>

namespace stashwell {

// "0" when missing or not a text.
QString appShortVersion();
// 0 when missing, not a text, empty, not a whole decimal number or out of range.
qint64 buildNumber();

QString shortVersionFrom(const QVariant& value);
qint64 buildNumberFrom(const QVariant& value);

}  // namespace stashwell
