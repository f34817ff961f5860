#pragma once
// The inputs kept for a fuzz target: its seeds and the inputs it once failed
// on (fuzz/seeds/<target>/ and fuzz/regressions/<target>/), for tests that
// replay them through the target's checks.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct FuzzInput {
    std::string name;  // path below fuzz/, for failure messages
    std::string bytes;
};

std::vector<FuzzInput> savedFuzzInputs(const std::string& target);

// A fuzz target by name with the checks it runs on one input (a failed
// check aborts).
struct FuzzTarget {
    const char* name;
    void (*check)(std::string_view);
};

// Runs every saved input of each target through its checks; a target with
// no saved input fails the test.
void replaySavedFuzzInputs(std::initializer_list<FuzzTarget> targets);

}  // namespace testsupport
