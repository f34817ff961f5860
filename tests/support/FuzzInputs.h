#pragma once
// The inputs kept for a fuzz target: its seeds and the inputs it once failed
// on (fuzz/seeds/<target>/ and fuzz/regressions/<target>/), for tests that
// replay them through the target's checks.
#include <string>
#include <vector>

namespace testsupport {

struct FuzzInput {
    std::string name;  // path below fuzz/, for failure messages
    std::string bytes;
};

std::vector<FuzzInput> savedFuzzInputs(const std::string& target);

}  // namespace testsupport
