#pragma once
// In-memory user defaults for tests; counts the writes that would reach disk.
#include "platform/UserDefaults.h"

namespace stashwell {

class FakeUserDefaults final : public UserDefaults {
public:
    explicit FakeUserDefaults(QVariantMap stored = {}) : UserDefaults(std::move(stored)) {}
    int writeCount() const { return writeCount_; }
    std::optional<QString> loadError() const override { return failedLoad; }
    std::optional<QString> setAsidePath() const override { return setAside; }
    std::optional<QString> failedLoad;  // what a backend that could not read its file says
    std::optional<QString> setAside;    // where a backend kept a file it could not read

protected:
    void persist(const QVariantMap&) override { ++writeCount_; }

private:
    int writeCount_ = 0;
};

}  // namespace stashwell
