#include "platform/Result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

namespace stashwell {
namespace {

// A lookup that may find nothing, and may fail.
Result<std::optional<int>> lookUp(int key) {
    if (key < 0) return PlatformError{QStringLiteral("store locked"), EACCES};
    if (key == 0) return std::nullopt;
    return key * 10;
}

TEST(ResultTest, NothingFoundIsASuccessAndOnlyAnErrorIsAFailure) {
    const auto found = lookUp(4);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(*found, 40);

    const auto missing = lookUp(0);
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(*missing, std::nullopt);

    const auto failed = lookUp(-1);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), (PlatformError{QStringLiteral("store locked"), EACCES}));
    EXPECT_THROW(static_cast<void>(failed.value()), std::bad_variant_access);

    EXPECT_TRUE(Result<void>::success().ok());
    const Result<void> refused = PlatformError{QStringLiteral("refused")};
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, 0);
}

TEST(ResultTest, ATemporaryHandsOverItsValue) {
    const auto make = [] { return Result<std::unique_ptr<int>>(std::make_unique<int>(7)); };
    const std::unique_ptr<int> taken = make().value();
    EXPECT_EQ(*taken, 7);
    // The value outlives the temporary it came from for the whole loop.
    int sum = 0;
    for (int n : Result<std::vector<int>>(std::vector<int>{1, 2, 3}).value()) sum += n;
    EXPECT_EQ(sum, 6);
}

}  // namespace
}  // namespace stashwell
