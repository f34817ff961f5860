#pragma once
// Covers the whole palette while this build is shut out until it is
// updated: the reason, and the way to the new version (on Linux the
// product's download page, as there is no in-app installer). Draws nothing,
// and is hidden, while the build may be used.
#include <QWidget>

class QLabel;

namespace stashwell {

class PaletteUpdates;

class UpdateRequiredView : public QWidget {
    Q_OBJECT

public:
    explicit UpdateRequiredView(PaletteUpdates& updates, QWidget* parent = nullptr);

    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    PaletteUpdates& updates_;
    QLabel* message_;
};

}  // namespace stashwell
