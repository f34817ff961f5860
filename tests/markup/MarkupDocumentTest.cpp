#include "markup/MarkupDocument.h"

#include <gtest/gtest.h>

#include "MarkupTestDocuments.h"

namespace stashwell {
namespace {

TEST(MarkupDocumentTest, TheUndoStackKeepsTheNewest200) {
    MarkupDocument doc(markuptest::plainScreenshot(1200, 720), std::nullopt, 2);
    for (int i = 0; i < 201; ++i) {
        doc.setBorder(i);
        doc.checkpoint();
    }
    ASSERT_EQ(doc.undoStack().size(), 200);
    EXPECT_EQ(doc.undoStack().first().border, 1) << "the oldest is gone";
}

}  // namespace
}  // namespace stashwell
