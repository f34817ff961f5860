#pragma once
// Notices every new clipboard state, decides whether it may enter the
// history and hands each accepted one on with the application that was in
// front. Looks at once when the clipboard announces a change, and polls
// every 0.35 s only where it cannot. States that the application wrote
// itself (through the ClipboardWriter) are never taken. Main thread only.
#include "services/CapturedContent.h"
#include "services/SourceApp.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace stashwell {

class ClipboardWriter;
class Clock;
class Pasteboard;
class Preferences;
class ProcessList;
class ScheduledWork;
class Workspace;

class ClipboardMonitor : public QObject {
    Q_OBJECT

public:
    static constexpr double pollSeconds = 0.35;
    static constexpr qsizetype maxTextBytes = 2'000'000;
    static constexpr qsizetype maxImageBytes = 60'000'000;

    // Types whose presence keeps a state out of the history: concealed and
    // transient content of password managers and clipboard tools.
    static const QStringList& markerTypes();

    // What is on the clipboard when the monitor is made counts as seen.
    ClipboardMonitor(Pasteboard& pasteboard, const ClipboardWriter& ownWrites, Preferences& preferences,
                     Workspace& workspace, ProcessList& processes, Clock& clock, QObject* parent = nullptr);
    ~ClipboardMonitor() override;

    void start();
    // Looks at the clipboard now; a state already seen is not taken again.
    void poll();

    std::int64_t lastChangeCount() const { return lastChangeCount_; }
    // Whether the monitor polls (the clipboard does not announce changes).
    bool isPolling() const { return timer_ != nullptr; }

    // Whether the state offers copied files rather than content.
    static bool carriesFiles(const Pasteboard& pasteboard, const QStringList& types);
    // Whether the state is marked as concealed or transient.
    static bool carriesMarker(const Pasteboard& pasteboard, const QStringList& types);

signals:
    // An accepted copy, with the application that was in front.
    void captured(const CapturedContent& content, const SourceApp& source);

private:
    // A burst of announced changes is read once, after the events queued
    // with it (a request to show the palette among them) have run.
    void schedulePoll();

    Pasteboard& pasteboard_;
    const ClipboardWriter& ownWrites_;
    Preferences& preferences_;
    Workspace& workspace_;
    ProcessList& processes_;
    Clock& clock_;
    std::unique_ptr<ScheduledWork> timer_;
    std::int64_t lastChangeCount_;
    bool pollQueued_ = false;
};

}  // namespace stashwell
