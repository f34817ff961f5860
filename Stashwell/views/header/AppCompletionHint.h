#pragma once
// The dashed hint beside the pills while an "@" word is being typed: the
// application it would filter by and the Tab key that accepts it.
#include <QWidget>

#include "palette/SearchFilterPill.h"

namespace stashwell {

class AppIcons;

class AppCompletionHint : public QWidget {
    Q_OBJECT

public:
    static constexpr int horizontalInset = 8;
    static constexpr int verticalInset = 4;
    static constexpr int spacing = 5;
    static constexpr int iconSide = 14;

    // The application's icon comes from the icons given.
    explicit AppCompletionHint(AppIcons& icons, QWidget* parent = nullptr);

    void setCompletion(const AppCompletion& completion);
    const AppCompletion& completion() const { return completion_; }
    bool showsIcon() const;

    static QString tooltip(const AppCompletion& completion);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    static QFont nameFont();
    static QFont keyFont();
    static QSize keyCapSize();

    AppIcons& icons_;
    AppCompletion completion_;
};

}  // namespace stashwell
