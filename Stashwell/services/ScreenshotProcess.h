#pragma once
// Whether a screenshot tool has just been at work in this desktop session,
// by the command names of the common Linux screenshot tools. Only the
// processes of this user on this display count (another user's or another
// display's tools take no shots of ours), and only those that started
// within the window asked for, or whose child did: a tool that stays
// resident in the tray counts only when it has just started a capture.
#include <QStringList>

#include <cstdint>

namespace stashwell {

class ProcessList;

// The command names (as /proc shows them, cut to 15 characters).
const QStringList& screenshotProcessNames();

// How recently a tool must have started for an image just copied to count
// as its screenshot.
constexpr double recentScreenshotSeconds = 15;

// Whether a screenshot process of this session that started at or after
// `afterWallSeconds` (seconds since 1970), or that has a child that did,
// runs; with 0 or less, whether any of this session runs.
bool isScreenshotProcessRunning(ProcessList& processes, double afterWallSeconds);

}  // namespace stashwell
