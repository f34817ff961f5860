#include "support/qt/DesktopHands.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qt/TestDeadline.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace testsupport {

QByteArray documentPicturePNG(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(245, 246, 248));
    QPainter painter(&image);
    const int margin = size.width() / 20;
    for (int y = margin; y < size.height(); y += size.height() / 8)
        painter.fillRect(margin, y, size.width() * 3 / 4, 14, QColor(200, 204, 210));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG")) << "the picture was not encoded";
    return png;
}

void copyWithXclip(const QByteArray& data, const QString& type) {
    QStringList arguments{QStringLiteral("-selection"), QStringLiteral("clipboard")};
    if (!type.isEmpty()) arguments << QStringLiteral("-t") << type;
    QProcess process;
    // xclip stays behind as the selection owner; its output must go nowhere.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("xclip"), arguments);
    ASSERT_TRUE(process.waitForStarted());
    process.write(data);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(promptDeadlineMs));
}

namespace {

// A Python string literal holding the text.
QString pythonString(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + quoted + u'"';
}

}  // namespace

OtherProgramWindow::~OtherProgramWindow() {
    process_.kill();
    process_.waitForFinished();
}

QString OtherProgramWindow::script() const {
    QString program = QStringLiteral("import tkinter\n");
    program +=
        options_.windowClass.isEmpty()
            ? QStringLiteral("root = tkinter.Tk()\n")
            : QStringLiteral("root = tkinter.Tk(className=%1)\n").arg(pythonString(options_.windowClass));
    program += QStringLiteral(
                   "root.title(%1)\n"
                   "text = tkinter.StringVar(value=%2)\n"
                   "text.trace_add(\"write\", lambda *args: print(\"TEXT:\" + text.get(), flush=True))\n"
                   "entry = tkinter.Entry(root, textvariable=text, width=60)\n"
                   "entry.pack()\n"
                   "entry.icursor(\"end\")\n")
                   .arg(pythonString(options_.title), pythonString(options_.text));
    if (options_.terminalKeys)
        program += QStringLiteral(
            "def paste(event):\n"
            "    entry.insert(\"insert\", root.clipboard_get())\n"
            "    return \"break\"\n"
            "def suspend(event):\n"
            "    print(\"SUSPEND\", flush=True)\n"
            "    return \"break\"\n"
            "entry.bind(\"<Control-V>\", paste)\n"
            "entry.bind(\"<Control-v>\", lambda event: \"break\")\n"
            "entry.bind(\"<Control-z>\", suspend)\n");
    // Tk takes the focus only once the window is mapped; READY waits for that.
    program += QStringLiteral(
        "root.wait_visibility()\n"
        "entry.focus_force()\n"
        "root.update()\n"
        "print(\"READY\", flush=True)\n"
        "root.mainloop()\n");
    return program;
}

bool OtherProgramWindow::start() {
    process_.start(QStringLiteral("python3"), {QStringLiteral("-c"), script()});
    return QTest::qWaitFor([this] { return output().contains(QStringLiteral("READY")); }, promptDeadlineMs);
}

QString OtherProgramWindow::output() {
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    return output_;
}

XTestHands::XTestHands() : display_(XOpenDisplay(nullptr)) {}

XTestHands::~XTestHands() {
    if (display_) XCloseDisplay(display_);
}

void XTestHands::key(unsigned long keySym, bool press) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keySym), press ? True : False, CurrentTime);
    XFlush(display_);
}

void XTestHands::tap(unsigned long keySym) {
    key(keySym, true);
    key(keySym, false);
}

void XTestHands::chord(std::initializer_list<unsigned long> modifiers, unsigned long keySym) {
    for (unsigned long modifier : modifiers) key(modifier, true);
    tap(keySym);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) key(*it, false);
}

void XTestHands::control(unsigned long keySym) { chord({XK_Control_L}, keySym); }

void XTestHands::type(const char* text) {
    for (const char* c = text; *c; ++c) tap(KeySym(*c));
}

bool XTestHands::focusIs(WId window) const {
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display_, &focus, &revertTo);
    return focus == Window(window);
}

void XTestHands::moveTo(QPoint at) {
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    XFlush(display_);
}

void XTestHands::button(int button, bool press) {
    XTestFakeButtonEvent(display_, unsigned(button), press ? True : False, CurrentTime);
    XFlush(display_);
}

void XTestHands::click(const QWidget& widget, int clicks) {
    clickAt(widget.mapToGlobal(widget.rect().center()), clicks);
}

void XTestHands::clickAt(QPoint at, int clicks) {
    moveTo(at);
    for (int i = 0; i < clicks; ++i) {
        button(1, true);
        button(1, false);
    }
    QTest::qWait(150);
}

void XTestHands::scrollDown(const QWidget& widget, int notches) {
    moveTo(widget.mapToGlobal(widget.rect().center()));
    for (int i = 0; i < notches; ++i) {
        button(5, true);
        button(5, false);
    }
    QTest::qWait(300);
}

}  // namespace testsupport
