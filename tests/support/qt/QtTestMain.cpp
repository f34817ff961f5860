// Entry point of the Qt-area test executables: GoogleTest inside a
// QApplication, so widgets, timers and signals work in tests.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
