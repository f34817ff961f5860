#pragma once
// The item detail's toggle that blurs the sensitive text of a screenshot:
// orange on an orange capsule while the blurred copy is in use, a spinner
// with "Hiding…" while the blur runs (and no clicks then).
#include <QAbstractButton>

class QVariantAnimation;

namespace stashwell {

class SensitiveToggle : public QAbstractButton {
    Q_OBJECT

public:
    explicit SensitiveToggle(QWidget* parent = nullptr);

    void setState(bool blurred, bool busy);
    bool isBlurred() const { return blurred_; }
    bool isBusy() const { return busy_; }
    // What the toggle reads as: "Hiding…" while busy, else "Sensitive".
    QString label() const;
    QString symbol() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool blurred_ = false;
    bool busy_ = false;
    QVariantAnimation* spin_;
};

}  // namespace stashwell
