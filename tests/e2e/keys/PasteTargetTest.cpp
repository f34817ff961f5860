// A window of the tests' own for the key gestures' end-to-end script
// (tests/e2e/key-gestures.e2e.sh): the application in front that the real program
// pastes into. Run by the script only; on its own every test here skips.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QTest>

namespace {

// Shows a line edit titled "Stashwell paste target" and writes its whole
// text to the file that STASHWELL_TEST_PASTE_TARGET names after every
// change, until the script ends it.
TEST(PasteTarget, ShowsALineEditUntilEnded) {
    const QString path = qEnvironmentVariable("STASHWELL_TEST_PASTE_TARGET");
    if (path.isEmpty()) GTEST_SKIP();
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("Stashwell paste target"));
    edit.resize(600, 60);
    QObject::connect(&edit, &QLineEdit::textChanged, [path](const QString& text) {
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        ASSERT_TRUE(file.commit());
    });
    edit.show();
    edit.activateWindow();
    QTest::qWait(600'000);
}

}  // namespace
