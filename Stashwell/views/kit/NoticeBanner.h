#pragma once
// The shape the palette's notice banners share: a row of content with 10
// points of padding at the sides and 7 above and below, on a tinted rounded
// rectangle of radius 10.
#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace stashwell {

class Theme;

class NoticeBanner : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 10;

    // The fill of a banner whose tint is `tint` at `opacity`.
    static QColor fill(const QColor& tint, double opacity);

protected:
    explicit NoticeBanner(int spacing, QWidget* parent = nullptr);

    QHBoxLayout& row() const { return *row_; }
    // The tint of the fill in the theme the banner draws with, and its opacity.
    virtual QColor tint(const Theme& theme) const = 0;
    virtual double tintOpacity() const = 0;
    // Recolours the content for the theme (at creation and when the palette changes).
    virtual void restyle(const Theme& theme) = 0;

    // The banner's filled action button (the desktop's prominent style, small).
    static QPushButton* prominentButton(const QString& text, QWidget* parent);
    static void setTextColor(QLabel& label, const QColor& color);
    // A symbol drawn in `color` in a square of `side` points.
    static void setSymbol(QLabel& label, const QString& symbol, double side, const QColor& color);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Colours the content; subclasses call it last in their constructor.
    void finishSetUp();

private:
    QHBoxLayout* row_;
    bool polished_ = false;
};

}  // namespace stashwell
