// A window of the tests' own for the key gestures' end-to-end script
// (tests/e2e/key-gestures.e2e.sh): the application in front that the real program
// pastes into. Run by the script only; on its own every test here skips.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSaveFile>
#include <QTest>

namespace {

// A terminal's keys, as far as pasting goes: Ctrl+Shift+V pastes the
// clipboard, Ctrl+V is a control character that the line takes as "^V"
// (quoted insert), and nothing else pastes.
class TerminalKeys : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        auto* line = qobject_cast<QLineEdit*>(watched);
        const bool control = key->modifiers() & Qt::ControlModifier;
        if (!line || !control || key->key() != Qt::Key_V) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (key->modifiers() & Qt::ShiftModifier)
            line->insert(QGuiApplication::clipboard()->text());
        else
            line->insert(QStringLiteral("^V"));
        return true;
    }
};

// Shows a line edit titled "Stashwell paste target" and writes its whole
// text to the file that STASHWELL_TEST_PASTE_TARGET names after every
// change, until the script ends it. With STASHWELL_TEST_TERMINAL set, it is
// titled "Stashwell terminal target", the window's class is a terminal's
// (Alacritty) and it takes keys as one.
TEST(PasteTarget, ShowsALineEditUntilEnded) {
    const QString path = qEnvironmentVariable("STASHWELL_TEST_PASTE_TARGET");
    if (path.isEmpty()) GTEST_SKIP();
    const bool terminal = qEnvironmentVariableIsSet("STASHWELL_TEST_TERMINAL");
    // The window's class (WM_CLASS) is taken from the application's name.
    if (terminal) QCoreApplication::setApplicationName(QStringLiteral("Alacritty"));
    QLineEdit edit;
    TerminalKeys terminalKeys;
    if (terminal) edit.installEventFilter(&terminalKeys);
    edit.setWindowTitle(terminal ? QStringLiteral("Stashwell terminal target")
                                 : QStringLiteral("Stashwell paste target"));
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
