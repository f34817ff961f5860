#include "platform/OwnKeyEvents.h"

#include <gtest/gtest.h>

namespace stashwell {
namespace {

using namespace std::chrono_literals;

struct VirtualClock {
    std::chrono::steady_clock::time_point now{};
    OwnKeyEvents::Clock function() {
        return [this] { return now; };
    }
};

TEST(OwnKeyEventsTest, EachNotedEventIsRecognisedOnce) {
    VirtualClock clock;
    OwnKeyEvents own(clock.function());
    own.note(55, true);
    own.note(55, false);

    EXPECT_FALSE(own.consume(55, false) && own.consume(55, false));  // second release is the user's
    EXPECT_TRUE(own.consume(55, true));
    EXPECT_FALSE(own.consume(55, true));
}

TEST(OwnKeyEventsTest, OtherKeysAndDirectionsAreTheUsers) {
    VirtualClock clock;
    OwnKeyEvents own(clock.function());
    own.note(55, true);
    EXPECT_FALSE(own.consume(56, true));
    EXPECT_FALSE(own.consume(55, false));
    EXPECT_TRUE(own.consume(55, true));
}

TEST(OwnKeyEventsTest, NotesThatWereNeverSeenExpire) {
    VirtualClock clock;
    OwnKeyEvents own(clock.function());
    own.note(55, true);
    clock.now += OwnKeyEvents::lifetime;
    own.note(37, true);
    clock.now += 1ms;
    EXPECT_FALSE(own.consume(55, true));
    EXPECT_TRUE(own.consume(37, true));
}

}  // namespace
}  // namespace stashwell
