#pragma once
// Covers the whole palette while this build is shut out until it is
// updated: the reason, and the way to the new version (on Linux the
// product's download page, as there is no in-app installer). Draws nothing,
// and is hidden, while the build may be used or the model has no updates.
#include <QWidget>

class QLabel;

namespace stashwell {

class PaletteModel;

class UpdateRequiredView : public QWidget {
    Q_OBJECT

public:
    explicit UpdateRequiredView(PaletteModel& model, QWidget* parent = nullptr);

    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    PaletteModel& model_;
    QLabel* message_;
};

}  // namespace stashwell
