#pragma once
// The image file extensions that the watchers pick up and that stored image
// files may carry, in lower case.
#include <QFileInfo>
#include <QStringList>

namespace stashwell {

inline const QStringList& acceptedImageExtensions() {
    static const QStringList list{QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                  QStringLiteral("heic"), QStringLiteral("tiff"), QStringLiteral("tif"),
                                  QStringLiteral("webp"), QStringLiteral("gif")};
    return list;
}

inline bool hasAcceptedImageExtension(const QString& fileName) {
    return acceptedImageExtensions().contains(QFileInfo(fileName).suffix().toLower());
}

}  // namespace stashwell
