#pragma once
// Notices every new clipboard state, decides whether it may enter the
// history and hands each accepted one on with the application that was in
// front. Polls every 0.35 s on the main thread; states that the application
// wrote itself (markInternalWrite) are never taken.
#include "services/CapturedContent.h"
#include "services/SourceApp.h"

#include <QSet>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace stashwell {

class Clock;
class Pasteboard;
class Preferences;
class ScheduledWork;
class Workspace;

class ClipboardMonitor {
public:
    static constexpr double pollSeconds = 0.35;
    static constexpr qsizetype maxTextBytes = 2'000'000;
    static constexpr qsizetype maxImageBytes = 60'000'000;
    static constexpr int maxInternalCounts = 50;

    // Types whose presence keeps a state out of the history: concealed and
    // transient content of password managers and clipboard tools.
    static const QStringList& markerTypes();

    ClipboardMonitor(Pasteboard& pasteboard, Preferences& preferences, Workspace& workspace, Clock& clock,
                     std::function<bool()> screenshotToolRunning);
    ~ClipboardMonitor();

    std::function<void(const CapturedContent&, const SourceApp&)> onCapture;

    void start();
    // Call right after each of the application's own writes, on the main thread.
    void markInternalWrite();
    void poll();

    std::int64_t lastChangeCount() const { return lastChangeCount_; }
    const QSet<std::int64_t>& internalChangeCounts() const { return internalChangeCounts_; }

    // Whether the state offers copied files rather than content.
    static bool carriesFiles(const Pasteboard& pasteboard, const QStringList& types);
    // Whether the state is marked as concealed or transient.
    static bool carriesMarker(const Pasteboard& pasteboard, const QStringList& types);

private:
    Pasteboard& pasteboard_;
    Preferences& preferences_;
    Workspace& workspace_;
    Clock& clock_;
    std::function<bool()> screenshotToolRunning_;
    std::unique_ptr<ScheduledWork> timer_;
    std::int64_t lastChangeCount_;
    QSet<std::int64_t> internalChangeCounts_;
};

}  // namespace stashwell
