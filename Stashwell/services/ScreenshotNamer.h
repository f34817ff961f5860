#pragma once
// Names a screenshot after the application and window in front when its
// shortcut was pressed, and the date: "Firefox – Weather Report – 2 Mar 09:41".
// Main thread only.
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace stashwell {

class Clock;
struct RunningApplication;
class Workspace;

class ScreenshotNamer {
public:
    static constexpr double snapshotLifetime = 120;
    static constexpr int maxTitleLength = 70;

    // The window title is read on a later turn of the main loop, off the
    // shortcut's path.
    ScreenshotNamer(Workspace& workspace, Clock& clock, QString ownBundleID);

    void snapshot();
    std::optional<QString> name(const QDateTime& date);
    static QString format(const QString& app, const std::optional<QString>& title, const QDateTime& date,
                          const QLocale& locale = QLocale::system());

    // The desktop ids and window classes of screenshot tools' own windows.
    static const QStringList& screenshotToolIDs();

private:
    struct Snapshot {
        QString app;
        std::optional<QString> title;
        double at = 0;
    };
    std::optional<RunningApplication> frontApp();

    Workspace& workspace_;
    Clock& clock_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    QString ownBundleID_;
    std::optional<Snapshot> pending_;
};

}  // namespace stashwell
