#include "palette/AppIcons.h"

#include <QGuiApplication>
#include <QIcon>

#include "platform/Workspace.h"

namespace stashwell {

namespace {

// The icon at the handed-out size, sharp on the screen's pixels.
std::optional<QPixmap> sized(const QIcon& icon) {
    if (icon.isNull()) return std::nullopt;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSize side(AppIcons::side, AppIcons::side);
    QPixmap pixmap = icon.pixmap(side, ratio);
    if (pixmap.isNull()) return std::nullopt;
    // An icon never grows by itself; a small one is scaled up to the size.
    if (pixmap.deviceIndependentSize().toSize() != side) {
        pixmap = pixmap.scaled(side * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
    }
    return pixmap;
}

}  // namespace

void AppIcons::setWorkspace(Workspace* workspace) {
    workspace_ = workspace;
    byBundleID_.clear();
    byName_.clear();
}

std::optional<QPixmap> AppIcons::forBundleID(const std::optional<QString>& bundleID) {
    if (!bundleID || bundleID->isEmpty() || !workspace_) return std::nullopt;
    if (const auto cached = byBundleID_.constFind(*bundleID); cached != byBundleID_.constEnd())
        return *cached;
    auto icon = sized(workspace_->applicationIcon(*bundleID));
    if (icon) byBundleID_.insert(*bundleID, *icon);
    return icon;
}

std::optional<QPixmap> AppIcons::forAppName(const QString& name) {
    if (!workspace_) return std::nullopt;
    if (const auto cached = byName_.constFind(name); cached != byName_.constEnd()) return *cached;
    auto icon = name.isEmpty() ? std::nullopt : sized(workspace_->applicationIconForName(name));
    byName_.insert(name, icon);
    return icon;
}

}  // namespace stashwell
