#include "platform/SingleInstance.h"

namespace stashwell {

QStringList SingleInstance::linksFromArguments(const QStringList& arguments) {
    QStringList links;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("stashwell:"), Qt::CaseInsensitive)) links.append(argument);
    }
    return links;
}

}  // namespace stashwell
