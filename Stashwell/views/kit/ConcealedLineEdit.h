#pragma once
// A password field that can show its text without letting it out. Masked,
// the toolkit already keeps the text off the clipboard and the X11 PRIMARY
// selection; shown, a line edit would put every selection on PRIMARY (any
// window can read it with a middle click) and copy it with Ctrl+C. Here
// the shown text cannot be selected, copied or cut; it can be typed,
// pasted into and erased.
#include <QLineEdit>

namespace stashwell {

class ConcealedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ConcealedLineEdit(QWidget* parent = nullptr);

    // Masked (the default) or shown as plain text.
    void setShown(bool shown);
    bool isShown() const { return echoMode() == QLineEdit::Normal; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Should a selection have been made all the same, it goes before it can
    // be read, and so does the PRIMARY selection it was put on.
    void dropSelection();
};

}  // namespace stashwell
