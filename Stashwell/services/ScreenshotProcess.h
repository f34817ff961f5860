#pragma once
// Whether a screenshot tool's process runs, by the command names of the
// common Linux screenshot tools.
#include <QStringList>

#include <cstdint>

namespace stashwell {

class ProcessList;

// The command names (as /proc shows them, cut to 15 characters).
const QStringList& screenshotProcessNames();

// Whether a screenshot process that started at or after `afterWallSeconds`
// (seconds since 1970) runs; with 0 or less, whether any runs.
bool isScreenshotProcessRunning(ProcessList& processes, double afterWallSeconds);

}  // namespace stashwell
