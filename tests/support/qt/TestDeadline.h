#pragma once
// How long a test waits for something that should follow promptly: a signal,
// an X event, a timer. Generous, so that a machine under heavy load still
// makes it in time; a passing test never waits it out, because every wait
// polls its condition and returns as soon as it holds.
namespace testsupport {

inline constexpr int promptDeadlineMs = 60'000;

}  // namespace testsupport
