#include "platform/ModalState.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace stashwell {
namespace {

TEST(ModalStateTest, FlagHoldsForTheOutermostRunAndEveryRunAnnouncesItsEnd) {
    ModalState state;
    QSignalSpy ended(&state, &ModalState::modalDidEnd);
    ASSERT_FALSE(state.isActive());
    {
        ModalState::Run outer(state);
        EXPECT_TRUE(state.isActive());
        {
            ModalState::Run inner(state);
            EXPECT_TRUE(state.isActive());
        }
        EXPECT_TRUE(state.isActive());
        EXPECT_EQ(ended.count(), 1);
    }
    EXPECT_FALSE(state.isActive());
    EXPECT_EQ(ended.count(), 2);
}

TEST(ModalStateTest, FakeDialogsRunModallyLikeTheRealOnes) {
    FakePlatform fakes;
    QSignalSpy ended(fakes.modalState, &ModalState::modalDidEnd);
    bool activeWhileShown = false;
    fakes.dialogs->whileModal = [&] { activeWhileShown = fakes.modalState->isActive(); };

    fakes.dialogs->showAlert({"Stashwell couldn't open its history database.", "disk I/O error"});
    EXPECT_TRUE(activeWhileShown);
    EXPECT_EQ(fakes.dialogs->chooseSaveFile({"contacts.csv", {}, "CSV document", {"csv"}}), std::nullopt);
    EXPECT_FALSE(fakes.modalState->isActive());
    EXPECT_EQ(ended.count(), 2);
    ASSERT_EQ(fakes.dialogs->alerts.size(), 1u);
    EXPECT_EQ(fakes.dialogs->alerts[0].informativeText, "disk I/O error");
}

}  // namespace
}  // namespace stashwell
