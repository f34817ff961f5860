#pragma once
// What the end-to-end tests do on the desktop as other programs and the
// user's hands do it: another program copies (xclip), a window of another
// program sits in front (a Tk entry in a process of its own), and keys and
// the pointer arrive through XTest on a connection of the test's own, with
// real modifier presses (Control down, the key down and up, Control up).
#include <QByteArray>
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QWidget>

#include <initializer_list>

using Display = struct _XDisplay;

namespace testsupport {

// Another program copies the data, offered as `type` (text when empty), with
// xclip, which stays behind as the clipboard's owner.
void copyWithXclip(const QByteArray& data, const QString& type = {});

// A PNG of that size that looks like a screenshot of a document: a pale page
// with grey bars for its lines.
QByteArray documentPicturePNG(QSize size);

// A one-line text entry in a process of its own that prints "TEXT:" and its
// text on every change. It prints READY once its window is mapped and the
// entry has asked for the focus, so that request cannot come later and take
// the focus from a window that opens after it.
class OtherProgramWindow {
public:
    struct Options {
        // The window's class (WM_CLASS); empty leaves Tk's own.
        QString windowClass;
        QString title = QStringLiteral("paste target");
        // What the entry holds when it opens, the caret after it.
        QString text;
        // Behaves as a terminal does at its prompt: pastes on Ctrl+Shift+V,
        // takes Ctrl+V as a control character (nothing is inserted), and
        // prints SUSPEND for Ctrl+Z, which would suspend the job.
        bool terminalKeys = false;
    };

    explicit OtherProgramWindow(Options options) : options_(std::move(options)) {}
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    // Starts the window and waits until it says READY; false if it never did.
    bool start();
    // All it has printed so far.
    QString output();
    void clearOutput() { output_.clear(); }

private:
    QString script() const;

    Options options_;
    QProcess process_;
    QString output_;
};

// The user's keyboard and pointer: XTest on a connection of the test's own.
class XTestHands {
public:
    XTestHands();
    ~XTestHands();
    XTestHands(const XTestHands&) = delete;
    XTestHands& operator=(const XTestHands&) = delete;

    bool isConnected() const { return display_ != nullptr; }

    void key(unsigned long keySym, bool press);
    void tap(unsigned long keySym);
    // The modifiers go down in order, the key down and up, the modifiers up
    // in the reverse order.
    void chord(std::initializer_list<unsigned long> modifiers, unsigned long keySym);
    // Control down, the key down and up, Control up.
    void control(unsigned long keySym);
    // Lower-case letters and spaces, whose key symbols are their codes.
    void type(const char* text);
    // Whether keys typed now go to the window: Qt may count a window as
    // active a moment before the X server gives it the focus.
    bool focusIs(WId window) const;

    void moveTo(QPoint at);
    void button(int button, bool press);
    void click(const QWidget& widget, int clicks = 1);
    void clickAt(QPoint at, int clicks = 1);
    // Turns the wheel down over the widget.
    void scrollDown(const QWidget& widget, int notches);

private:
    Display* display_;
};

}  // namespace testsupport
