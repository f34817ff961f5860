#pragma once
// The key-cap text that shows a shortcut next to the label that names it,
// as in the footer, the actions panel and the tooltips.
#include <QStringList>
#include <QWidget>

namespace stashwell {

class Theme;

// One shortcut as text, its caps written as this desktop names them
// (foundation/KeyCaps.h): "Ctrl", "Shift", "S" read "Ctrl+Shift+S".
QString keyHintText(const QStringList& keys);

// A tooltip that names the shortcut carrying the action out: "Save (Ctrl+S)".
QString tooltipWithShortcut(const QString& text, const QStringList& keys);

class KeyHint : public QWidget {
    Q_OBJECT

public:
    explicit KeyHint(QStringList keys, bool onAccent = false, QWidget* parent = nullptr);

    void setKeys(QStringList keys);
    void setOnAccent(bool onAccent);
    const QStringList& keys() const { return keys_; }
    QString text() const { return keyHintText(keys_); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // For painted rows that have no widgets of their own.
    static QFont font();
    static QColor color(const Theme& theme, bool onAccent);
    static int width(const QStringList& keys);
    static void paint(QPainter& painter, const QRect& rect, const QStringList& keys, bool onAccent,
                      const Theme& theme, Qt::Alignment alignment = Qt::AlignCenter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList keys_;
    bool onAccent_;
};

}  // namespace stashwell
