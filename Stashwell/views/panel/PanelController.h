#pragma once
// Shows and hides the palette's panel over the window in front: builds the
// panel with its content, places it on the screen under the pointer where
// the user last left it, remembers which window was in front (the paste
// goes back there), feeds the panel's key presses to the palette model
// first, and hides the panel when it loses the focus, unless a dialog of
// ours took it. The shell makes one at launch; every show and hide request
// goes through it. Main thread only.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

#include "platform/Workspace.h"

class QVariantAnimation;

namespace stashwell {

class Clock;
class GlassPanel;
class ModalState;
class PaletteModel;
class Preferences;

class PanelController : public QObject {
    Q_OBJECT

public:
    static constexpr int width = 760;
    static constexpr int height = 480;
    static constexpr double fadeSeconds = 0.1;
    static constexpr double probeSeconds = 0.6;

    // Makes the panel's content (the palette's root view) as a child of the
    // given panel. The shell hands the maker in, so a test builds the panel
    // around a page of its own.
    using ContentMaker = std::function<QWidget*(QWidget* panel)>;

    PanelController(PaletteModel& model, Preferences& preferences, Workspace& workspace, ModalState& modal,
                    Clock& clock, QObject* parent = nullptr);
    ~PanelController() override;

    // Builds the panel again with it (when one exists already).
    void setContentMaker(ContentMaker maker);

    void show();
    void hide(const QString& reason, std::function<void()> completion = {});
    // Builds and lays out the panel and draws it once off screen, so that
    // the first show does not wait for it.
    void prewarm();
    // Builds the panel, or builds it again (new content); a visible panel is
    // shown again.
    void makePanel();
    // Gives the panel the appearance now wanted, without building it again:
    // the open surface, the scroll positions and the focus stay.
    void applyAppearance();
    // The user dragged the panel to this origin (Qt's global coordinates).
    void rememberPosition(double x, double y);
    // Forgets the remembered place; a visible panel goes back to the default.
    void resetPosition();

    const std::optional<RunningApplication>& previousApp() const { return previousApp_; }
    bool isHiding() const { return hiding_; }
    QWidget* panel() const;
    // The panel exists, is on screen and is not fading out.
    bool isVisible() const;
    // The appearance the panel is built with: the preference, or the desktop's.
    bool wantsDark() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect frameForShow();
    void installKeyMonitor();
    void removeKeyMonitor();
    void forgetKey();
    // Stops watching a panel that is about to go.
    void unwatch(GlassPanel* panel);
    bool handleKey(QObject* watched, QEvent* event);
    void resignKey();
    void askForFocus();
    void finishHide(int generation, const std::function<void()>& completion);
    void followDesktopAppearance();

    PaletteModel& model_;
    Preferences& preferences_;
    Workspace& workspace_;
    ModalState& modal_;
    Clock& clock_;
    ContentMaker makeContent_;
    QPointer<GlassPanel> panel_;
    // Replaced panels whose deletion waits for a later turn.
    QList<QPointer<GlassPanel>> retired_;
    QPointer<QVariantAnimation> fade_;
    std::optional<RunningApplication> previousApp_;
    bool hiding_ = false;
    bool keyMonitor_ = false;
    // The key press being delivered and the widget it reached last, while
    // it travels up the widgets.
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
    int showGeneration_ = 0;
};

}  // namespace stashwell
