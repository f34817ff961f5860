#include "FuzzInputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

std::vector<FuzzInput> savedFuzzInputs(const std::string& target) {
    const std::filesystem::path fuzz = std::filesystem::path(STASHWELL_SOURCE_DIR) / "fuzz";
    std::vector<FuzzInput> inputs;
    for (const char* folder : {"seeds", "regressions"}) {
        const std::filesystem::path path = fuzz / folder / target;
        if (!std::filesystem::is_directory(path)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            if (!entry.is_regular_file() || entry.path().filename().string().starts_with('.')) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            inputs.push_back(
                {std::string(folder) + "/" + target + "/" + entry.path().filename().string(),
                 std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())});
        }
    }
    return inputs;
}

void replaySavedFuzzInputs(std::initializer_list<FuzzTarget> targets) {
    for (const FuzzTarget& target : targets) {
        const std::vector<FuzzInput> inputs = savedFuzzInputs(target.name);
        EXPECT_FALSE(inputs.empty()) << target.name;
        for (const FuzzInput& input : inputs) {
            SCOPED_TRACE(input.name);
            target.check(input.bytes);
        }
    }
}

}  // namespace testsupport
