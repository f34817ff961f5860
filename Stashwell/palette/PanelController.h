#pragma once
// Shows and hides the palette panel over the application in front.
// Stand-in of the palette subsystem: holds only what the shell needs for now
// (a 760 × 480 panel that shows, fades out, remembers where it was moved and
// which application was in front).
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>

#include "platform/Workspace.h"

#include <QLabel>
#include <QWidget>

namespace stashwell {

class ModalState;
class PaletteModel;
class Preferences;
class Clock;

class PanelController : public QObject {
    Q_OBJECT

public:
    static constexpr int width = 760;
    static constexpr int height = 480;
    static constexpr double fadeSeconds = 0.1;

    PanelController(PaletteModel& model, Preferences& preferences, Workspace& workspace, ModalState& modal,
                    Clock& clock, QObject* parent = nullptr);
    ~PanelController() override;

    void show();
    void hide(const QString& reason, std::function<void()> completion = {});
    void prewarm();
    void makePanel();
    void rememberPosition(double x, double y);
    void resetPosition();

    const std::optional<RunningApplication>& previousApp() const { return previousApp_; }
    bool isHiding() const { return hiding_; }
    QWidget* panel() const { return panel_; }
    // The panel exists, is on screen and is not fading out.
    bool isVisible() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void refresh();

    PaletteModel& model_;
    Preferences& preferences_;
    Workspace& workspace_;
    ModalState& modal_;
    Clock& clock_;
    QPointer<QWidget> panel_;
    QPointer<QLabel> toastLabel_;
    QPointer<QLabel> overlayLabel_;
    std::optional<RunningApplication> previousApp_;
    bool hiding_ = false;
    QHash<QString, QPoint> positions_;  // by screen name
};

}  // namespace stashwell
