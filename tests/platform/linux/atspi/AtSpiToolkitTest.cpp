#include "platform/linux/AtSpiAccessibilityTree.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QThread>

#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

// The other application: this executable started again, showing one text
// field with the focus, its toolkit's accessibility switched on.
TEST(AtSpiToolkitHelper, ShowsAFocusedField) {
    if (qEnvironmentVariable("STASHWELL_ATSPI_FIELD").isEmpty())
        GTEST_SKIP() << "only as the other application";
    QLineEdit field;
    field.setText("hello world");
    field.setSelection(6, 5);
    field.show();
    field.activateWindow();
    if (!QTest::qWaitForWindowActive(&field)) return;  // the test waiting for it fails in time
    field.setFocus();
    QCoreApplication::exec();  // until the test ends it
}

TEST(AtSpiToolkitTest, AQtFieldOfAnotherProcessIsReadAndEdited) {
    if (qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty() ||
        qEnvironmentVariable("DISPLAY").isEmpty())
        GTEST_SKIP() << "needs a display and a session bus";
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("STASHWELL_ATSPI_FIELD", "1");
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    environment.remove("QT_QPA_PLATFORM");
    other.setProcessEnvironment(environment);
    other.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=AtSpiToolkitHelper.*"});
    ASSERT_TRUE(other.waitForStarted(testsupport::promptDeadlineMs));

    AtSpiAccessibilityTree tree;
    std::shared_ptr<AccessibleElement> field;
    QString why;
    const QDeadlineTimer deadline(testsupport::promptDeadlineMs);
    while (!field && !deadline.hasExpired()) {
        const auto found = tree.focusedElement(other.processId());
        if (found && *found) field = *found;
        if (!found) why = found.error().reason;
        if (!field) QThread::msleep(100);
    }
    ASSERT_TRUE(field) << why.toStdString();
    EXPECT_EQ(field->isSelectedTextSettable().value(), true);
    EXPECT_EQ(field->value().value(), QString("hello world"));
    EXPECT_EQ(field->selectedTextRange().value(), (TextRange{6, 5}));
    ASSERT_TRUE(field->setSelectedTextRange({0, 5}).ok());
    ASSERT_TRUE(field->setSelectedText("HELLO").ok());
    EXPECT_EQ(field->value().value(), QString("HELLO world"));

    other.kill();
    other.waitForFinished(testsupport::promptDeadlineMs);
}

}  // namespace
}  // namespace stashwell
