#pragma once
// Helpers shared by the core tests.
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh private folder under the system temp folder, removed when the
// object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
