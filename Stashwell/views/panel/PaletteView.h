#pragma once
// The root of the palette: 760 × 480, it shows the palette column, or the
// full-surface screen the model's overlay asks for (settings, onboarding,
// video, transform, markup); lays the overlay cards over the column on a
// dimmed backdrop that closes them when clicked; covers everything with the
// update-required screen while this build is shut out; and gives the search
// field the keyboard focus whenever the model asks for it, whenever a card or
// screen closes over the column, and whenever the widget holding the focus
// goes (a banner leaving, a button greyed out while its request runs).
#include <QPointer>
#include <QWidget>
#include <optional>

#include "palette/PaletteOverlay.h"
#include "views/kit/FadeTransition.h"
#include "views/kit/PaletteViewServices.h"
#include "views/settings/SettingsServices.h"

namespace stashwell {

class LargePreview;
class OnboardingView;
class PaletteColumn;
class PaletteModel;
class SettingsPanel;
class UpdateRequiredView;
class VideoScreen;
class WindowDragHandle;

class PaletteView : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelWidth = 760;
    static constexpr int panelHeight = 480;

    // What fills the palette.
    enum class Surface { column, settings, onboarding, video, transform, markup };
    // The one place that says which overlays fill the palette, and with
    // which surface; the others are cards over the column.
    static std::optional<Surface> surfaceOf(PaletteOverlay::Kind kind);
    static Surface surface(const PaletteModel& model);
    // The overlay shown as a card over the column, if any.
    static std::optional<PaletteOverlay::Kind> card(const PaletteModel& model);

    // Hands each view the services it draws from; with updates, the update
    // screen covers everything while the build is shut out; without the
    // settings services the settings screen is empty.
    PaletteView(PaletteModel& model, const PaletteViewServices& services, QWidget* parent = nullptr);
    ~PaletteView() override;

    PaletteColumn* column() const { return column_; }
    Surface shownSurface() const { return shownSurface_; }
    // The full-surface screen, the card layer (backdrop and card) and the
    // update cover, when present.
    QWidget* surfaceWidget() const { return surface_; }
    QWidget* cardLayer() const { return cardLayer_; }
    // How long a card's backdrop takes to fade in or out (0: at once).
    void setCardFadeMilliseconds(int milliseconds) { cardFadeMilliseconds_ = milliseconds; }
    UpdateRequiredView* updateCover() const { return updateCover_; }

    // The screens and cards the root places, one maker each.
    static QWidget* makeSurface(Surface surface, PaletteModel& model, const PaletteViewServices& services,
                                const SettingsServices* settings, QWidget* parent);
    // What the full-surface screens ask, carried out by the model (tests
    // that build a screen alone wire it the same way).
    static void connectOnboarding(OnboardingView& view, PaletteModel& model);
    static void connectVideo(VideoScreen& screen, PaletteModel& model);
    static void connectSettings(SettingsPanel& panel, PaletteModel& model);
    static QWidget* makeCard(const PaletteOverlay& overlay, PaletteModel& model,
                             const PaletteViewServices& services, QWidget* parent);
    // The large preview over the model's search and blur, asking the model
    // what the item view needs.
    static LargePreview* makeLargePreview(PaletteModel& model, const PaletteViewServices& services,
                                          QWidget* parent);

    // A drag handle's move and double click go to the shell through the
    // model: the panel's new origin, or the reset of its place.
    static void connectDragHandle(WindowDragHandle& handle, PaletteModel& model);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void focusSearch();
    // The focus left a widget of the palette for none at all.
    void focusLost(QWidget* old, QWidget* now);

    PaletteModel& model_;
    PaletteViewServices services_;
    PaletteColumn* column_;
    Surface shownSurface_ = Surface::column;
    QPointer<QWidget> surface_;
    std::optional<PaletteOverlay> shownCard_;
    QPointer<QWidget> cardLayer_;
    int cardFadeMilliseconds_ = defaultFadeMilliseconds;
    UpdateRequiredView* updateCover_ = nullptr;
    std::optional<SettingsServices> settings_;
    // The appearance the views were last given.
    bool dark_ = false;
};

}  // namespace stashwell
