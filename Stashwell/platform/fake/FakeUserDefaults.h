#pragma once
// In-memory user defaults for tests; counts the writes that would reach disk.
#include "platform/UserDefaults.h"

namespace stashwell {

class FakeUserDefaults final : public UserDefaults {
public:
    explicit FakeUserDefaults(QVariantMap stored = {}) : UserDefaults(stored), saved_(std::move(stored)) {}
    int writeCount() const { return writeCount_; }
    // Ends the saves asked for so far, as a real backend does later on its
    // own: they fail with failedSave when it is set, else succeed.
    void endSaves() {
        if (!failedSave) saved_ = storedValues();
        reportSaveOutcome(failedSave, saved_);
    }
    std::optional<QString> loadError() const override { return failedLoad; }
    std::optional<QString> setAsidePath() const override { return setAside; }
    std::optional<QString> failedLoad;  // what a backend that could not read its file says
    std::optional<QString> setAside;    // where a backend kept a file it could not read
    std::optional<QString> failedSave;  // what a backend whose saves fail says

protected:
    void persist(const QVariantMap&) override { ++writeCount_; }

private:
    int writeCount_ = 0;
    QVariantMap saved_;  // what a real backend's storage would hold
};

}  // namespace stashwell
