#pragma once
#include "platform/Workspace.h"

#include <QHash>
#include <QList>

#include <functional>

namespace stashwell {

class FakeWorkspace : public Workspace {
public:
    std::optional<RunningApplication> frontmostApplication() override { return front; }
    std::optional<QString> frontWindowTitle() override { return frontTitle; }
    Result<void> activate(const RunningApplication& application) override {
        activated.append(application);
        if (!activationSucceeds) return PlatformError{QStringLiteral("the window is gone")};
        front = application;
        return Result<void>::success();
    }
    Result<void> openUrl(const QUrl& url) override {
        if (!openSucceeds) return PlatformError{QStringLiteral("no browser to open it")};
        opened.append(url);
        if (onOpen) onOpen(url);
        return Result<void>::success();
    }
    QString applicationName(const QString& bundleIdentifier) override {
        return names.value(bundleIdentifier, bundleIdentifier);
    }
    QIcon applicationIcon(const QString& bundleIdentifier) override {
        ++iconLookups;
        return icons.value(bundleIdentifier);
    }
    QIcon applicationIconForName(const QString& name) override {
        ++nameIconLookups;
        return iconsByName.value(name);
    }
    bool isCompositing() override { return compositing; }

    std::optional<RunningApplication> front;
    std::optional<QString> frontTitle;
    bool activationSucceeds = true;
    bool openSucceeds = true;
    bool compositing = true;
    QList<RunningApplication> activated;
    QList<QUrl> opened;
    // Plays the browser, when a test needs one.
    std::function<void(const QUrl&)> onOpen;
    QHash<QString, QString> names;
    QHash<QString, QIcon> icons;
    QHash<QString, QIcon> iconsByName;
    int iconLookups = 0;
    int nameIconLookups = 0;
};

}  // namespace stashwell
