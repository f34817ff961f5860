#pragma once
// One row of the settings sidebar: the section's symbol and title, filled
// with the accent colour while its section is shown. The whole row is its
// hit area.
#include <QAbstractButton>

namespace stashwell {

class SidebarRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int rowHeight = 30;

    SidebarRow(const QString& symbol, const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click selects the row; it never unselects the row shown.
    void nextCheckState() override;

private:
    QString symbol_;
};

}  // namespace stashwell
