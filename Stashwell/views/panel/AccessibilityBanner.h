#pragma once
// The banner that says pasting by itself and the keyboard triggers are off,
// for want of the display's extensions to send and hear keys, and offers to
// show what to do.
#include "views/kit/NoticeBanner.h"

namespace stashwell {

class AccessibilityBanner : public NoticeBanner {
    Q_OBJECT

public:
    explicit AccessibilityBanner(QWidget* parent = nullptr);

    // The banner's sentence, in this desktop's key names.
    static QString message();

signals:
    // "Show How" was clicked.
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
