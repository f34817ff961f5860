#pragma once
#include "platform/ContextGuard.h"
#include "platform/DesktopApps.h"

#include <QList>
#include <QMap>
#include <QSet>

namespace stashwell {

class FakeDesktopApps : public DesktopApps {
public:
    struct Start {
        QString program;
        QStringList arguments;
        bool operator==(const Start&) const = default;
    };

    bool hasSchemeHandler(const QString& scheme) override { return handledSchemes.contains(scheme); }
    std::optional<QString> findProgram(const QStringList& names) override {
        for (const QString& name : names)
            if (programs.contains(name)) return programs.value(name);
        return std::nullopt;
    }
    Result<void> startDetached(const QString& program, const QStringList& arguments) override {
        started.append({program, arguments});
        if (!startSucceeds) return PlatformError{QStringLiteral("no such file")};
        return Result<void>::success();
    }

    QList<InstalledApp> installedApplications() override { return installed; }
    Result<void> showInFileManager(const QString& path, QObject* context,
                                   std::function<void(PlatformError)> notShown) override {
        shownInFileManager.append(path);
        if (showFailure) return *showFailure;
        notShownLater = guardedBy(context, std::move(notShown));
        return Result<void>::success();
    }
    // The file manager's late answer that it could not show the folder.
    void failShowingLater(const PlatformError& why) {
        if (notShownLater) notShownLater(why);
    }

    QList<InstalledApp> installed;
    QStringList shownInFileManager;
    // Every showing fails at once with it while set.
    std::optional<PlatformError> showFailure;
    std::function<void(PlatformError)> notShownLater;
    QSet<QString> handledSchemes;
    QMap<QString, QString> programs;  // name -> path
    bool startSucceeds = true;
    QList<Start> started;
};

}  // namespace stashwell
