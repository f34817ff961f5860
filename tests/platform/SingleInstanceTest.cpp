#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

namespace stashwell {
namespace {

TEST(SingleInstanceTest, LinksAreTheSchemeArgumentsInOrder) {
    const QStringList arguments{"/usr/bin/stashwell",  "--login-item",     "stashwell://settings",
                                "https://example.com", "STASHWELL://open", "stashwellish"};
    EXPECT_EQ(SingleInstance::linksFromArguments(arguments),
              (QStringList{"stashwell://settings", "STASHWELL://open"}));
}

}  // namespace
}  // namespace stashwell
