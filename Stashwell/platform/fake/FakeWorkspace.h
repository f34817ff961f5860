#pragma once
#include "platform/Workspace.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <utility>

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
    Result<void> openUrl(const QUrl& url, QObject* context,
                         std::function<void(PlatformError)> notOpened) override {
        if (!openSucceeds) return PlatformError{QStringLiteral("no browser to open it")};
        opened.append(url);
        if (notOpened) notOpenedLater.append({context, context != nullptr, std::move(notOpened)});
        if (onOpen) onOpen(url);
        return Result<void>::success();
    }
    using Workspace::openUrl;
    // Plays a handler that started and then found no browser: tells every
    // opening that asked to hear of it.
    void failOpenedLinks() {
        for (const auto& later : std::exchange(notOpenedLater, {}))
            if (!later.hadContext || later.context)
                later.notOpened(
                    PlatformError{QStringLiteral("xdg-open could not open it (exit status 3)"), 3});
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
    struct NotOpened {
        QPointer<QObject> context;
        bool hadContext;
        std::function<void(PlatformError)> notOpened;
    };
    QList<NotOpened> notOpenedLater;
    // Plays the browser, when a test needs one.
    std::function<void(const QUrl&)> onOpen;
    QHash<QString, QString> names;
    QHash<QString, QIcon> icons;
    QHash<QString, QIcon> iconsByName;
    int iconLookups = 0;
    int nameIconLookups = 0;
};

}  // namespace stashwell
