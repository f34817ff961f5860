#pragma once
// The banner that asks for the permission to send keys, which pasting by
// itself and the keyboard triggers need.
#include "views/palette/NoticeBanner.h"

namespace stashwell {

class AccessibilityBanner : public NoticeBanner {
    Q_OBJECT

public:
    explicit AccessibilityBanner(QWidget* parent = nullptr);

    // The banner's sentence, in this desktop's key names.
    static QString message();

signals:
    // "Allow Pasting" was clicked.
    void allowRequested();

protected:
    QColor tint(const Theme& theme) const override;
    double tintOpacity() const override { return 0.12; }
    void restyle(const Theme& theme) override;

private:
    QLabel* symbol_;
    QLabel* text_;
};

}  // namespace stashwell
