#pragma once
// One line of plain text cut at its end with "…" when it is wider than the
// label: for subtitles and fact lines that must not wrap.
#include <QColor>
#include <QWidget>

namespace stashwell {

class ElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // The text as it fits the label's width now.
    QString shownText() const;
    // Drawn in this colour, the label's own text colour in its palette,
    // where a switch of appearance finds it; the inherited one when invalid.
    void setColor(const QColor& color);
    // Where the text is cut when it does not fit: its end unless set.
    void setElideMode(Qt::TextElideMode mode);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    Qt::TextElideMode elideMode_ = Qt::ElideRight;
};

}  // namespace stashwell
