#include "views/panel/PaletteView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "palette/PaletteModel.h"
#include "views/cards/ActionsPanel.h"
#include "views/cards/CardBackdrop.h"
#include "views/cards/ConfirmCard.h"
#include "views/cards/RenameCard.h"
#include "views/cards/SavePicker.h"
#include "views/cards/SavedForm.h"
#include "views/detail/LargePreview.h"
#include "views/header/PaletteHeader.h"
#include "views/kit/FadeTransition.h"
#include "views/kit/Theme.h"
#include "views/kit/WindowDragHandle.h"
#include "views/markup/MarkupView.h"
#include "views/markup/PaletteMarkupHost.h"
#include "views/onboarding/OnboardingView.h"
#include "views/onboarding/VideoScreen.h"
#include "views/panel/AppearanceSwitch.h"
#include "views/panel/PaletteCards.h"
#include "views/panel/PaletteColumn.h"
#include "views/panel/PaletteItemDetailHost.h"
#include "views/panel/UpdateRequiredView.h"
#include "views/recap/RecapCard.h"
#include "views/settings/SettingsPanel.h"
#include "views/transform/TransformView.h"

namespace stashwell {

namespace {

// Stands in for a screen or card that another part of the program provides.
QWidget* placeholder(const QString& name, QSize size, QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    if (size.isValid()) {
        widget->setFixedSize(size);
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    return widget;
}

// A widget going away may be the one whose click made it go.
void retire(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    widget->deleteLater();
}

}  // namespace

std::optional<PaletteView::Surface> PaletteView::surfaceOf(PaletteOverlay::Kind kind) {
    switch (kind) {
        case PaletteOverlay::settings:
            return Surface::settings;
        case PaletteOverlay::onboarding:
            return Surface::onboarding;
        case PaletteOverlay::video:
            return Surface::video;
        case PaletteOverlay::transform:
            return Surface::transform;
        case PaletteOverlay::markup:
            return Surface::markup;
        case PaletteOverlay::confirm:
        case PaletteOverlay::renameFolder:
        case PaletteOverlay::renameItem:
        case PaletteOverlay::actions:
        case PaletteOverlay::folderPicker:
        case PaletteOverlay::editSaved:
        case PaletteOverlay::preview:
        case PaletteOverlay::recap:
            return std::nullopt;
    }
    return std::nullopt;
}

PaletteView::Surface PaletteView::surface(const PaletteModel& model) {
    if (!model.overlay()) return Surface::column;
    const std::optional<Surface> wanted = surfaceOf(model.overlay()->kind());
    // The editor needs its document; without one the column shows.
    if (!wanted || (*wanted == Surface::markup && !model.markupSession().editor())) return Surface::column;
    return *wanted;
}

std::optional<PaletteOverlay::Kind> PaletteView::card(const PaletteModel& model) {
    if (!model.overlay() || surfaceOf(model.overlay()->kind())) return std::nullopt;
    return model.overlay()->kind();
}

PaletteView::PaletteView(PaletteModel& model, const PaletteViewServices& services, QWidget* parent)
    : QWidget(parent), model_(model), services_(services) {
    if (services.settings) settings_.emplace(*services.settings);
    services_.settings = nullptr;  // the copy above outlives the caller's
    setObjectName(QStringLiteral("paletteView"));
    setFixedSize(panelWidth, panelHeight);
    column_ = new PaletteColumn(model, services, this);
    if (services.updates) updateCover_ = new UpdateRequiredView(*services.updates, this);
    connect(&model_, &PaletteModel::overlayChanged, this, &PaletteView::refresh);
    connect(&model_.markupSession(), &MarkupSession::editorChanged, this, &PaletteView::refresh);
    connect(&model_, &PaletteModel::searchFocusTokenChanged, this, &PaletteView::focusSearch);
    connect(qApp, &QApplication::focusChanged, this, &PaletteView::focusLost);
    dark_ = Theme::of(*this).isDark();
    refresh();
}

PaletteView::~PaletteView() {
    // The children about to go let the focus go; this view, half gone by
    // then, must not hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void PaletteView::refresh() {
    const Surface wanted = surface(model_);
    const bool coveredBefore = shownSurface_ != Surface::column || shownCard_;
    // A markup editor opened over another needs a view of its own.
    const auto* markupView = qobject_cast<MarkupView*>(surface_);
    const bool otherEditor = markupView && &markupView->editor() != model_.markupSession().editor();
    if (wanted != shownSurface_ || (wanted != Surface::column && !surface_) || otherEditor) {
        retire(surface_);
        surface_ = nullptr;
        shownSurface_ = wanted;
        if (wanted != Surface::column) {
            surface_ = makeSurface(wanted, model_, services_, settings_ ? &*settings_ : nullptr, this);
            surface_->setGeometry(rect());
            surface_->show();
        }
    }
    column_->setVisible(shownSurface_ == Surface::column);

    // A card goes with the column: a full-surface screen replaces both.
    std::optional<PaletteOverlay> wantedCard;
    if (shownSurface_ == Surface::column && card(model_)) wantedCard = model_.overlay();
    if (wantedCard != shownCard_) {
        // On screen, the backdrop and its card fade in and out; a view not
        // yet shown starts with its card in place.
        const bool animate = isVisible() && cardFadeMilliseconds_ > 0;
        if (QWidget* leaving = cardLayer_; leaving && animate) {
            leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
            fadeOut(*leaving, cardFadeMilliseconds_, [layer = QPointer<QWidget>(leaving)] {
                if (layer) layer->deleteLater();
            });
        } else {
            retire(cardLayer_);
        }
        cardLayer_ = nullptr;
        shownCard_ = wantedCard;
        if (wantedCard) {
            // Built inside the view, so that it takes the panel's appearance
            // as it builds; the backdrop then takes it over.
            cardLayer_ = PaletteCards::backdrop(model_, makeCard(*wantedCard, model_, services_, this), this);
            cardLayer_->setGeometry(rect());
            if (animate)
                fadeIn(*cardLayer_, cardFadeMilliseconds_);
            else
                cardLayer_->show();
        }
    }
    if (updateCover_) updateCover_->raise();
    // Whichever way a card or screen closed (a key, a button, the backdrop),
    // the keys go back to the search field, not to whatever widget Qt
    // passes the focus to next.
    if (coveredBefore && shownSurface_ == Surface::column && !shownCard_) focusSearch();
}

void PaletteView::connectOnboarding(OnboardingView& view, PaletteModel& model) {
    connect(&view, &OnboardingView::skipRequested, &model, &PaletteModel::skipOnboarding);
    connect(&view, &OnboardingView::continueRequested, &model, &PaletteModel::nextOnboardingStep);
    connect(&view, &OnboardingView::videoRequested, &model, &PaletteModel::showVideo);
    connect(&view, &OnboardingView::screenshotSetUpRequested, &model,
            [&model] { model.send(command::SetUpScreenshots{}); });
    view.setScreenshotThumbnailOn(model.status().screenshotThumbnailOn());
    connect(&model.status(), &PaletteStatus::screenshotThumbnailOnChanged, &view,
            [&view, &model] { view.setScreenshotThumbnailOn(model.status().screenshotThumbnailOn()); });
    connectDragHandle(*view.dragHandle(), model);
}

void PaletteView::connectVideo(VideoScreen& screen, PaletteModel& model) {
    connect(&screen, &VideoScreen::doneRequested, &model, &PaletteModel::leaveVideo);
    connectDragHandle(*screen.dragHandle(), model);
}

void PaletteView::connectSettings(SettingsPanel& panel, PaletteModel& model) {
    connect(&panel, &SettingsPanel::closeRequested, &model, &PaletteModel::closeOverlay);
    connect(&panel, &SettingsPanel::videoRequested, &model, &PaletteModel::showVideo);
    connect(&panel, &SettingsPanel::tourRequested, &model, &PaletteModel::showOnboarding);
    connect(&panel, &SettingsPanel::copyRequested, &model, [&model](const QString& text) {
        model.send(command::CopyText{text, false, false});
    });
    connectDragHandle(*panel.dragHandle(), model);
}

QWidget* PaletteView::makeSurface(Surface surface, PaletteModel& model, const PaletteViewServices& services,
                                  const SettingsServices* settings, QWidget* parent) {
    const QSize full(panelWidth, panelHeight);
    switch (surface) {
        case Surface::video: {
            auto* screen = new VideoScreen(model.onboarding(), services.http, parent);
            connectVideo(*screen, model);
            return screen;
        }
        case Surface::settings:
            if (settings) {
                auto* panel = new SettingsPanel(model.settings(), *settings, parent);
                connectSettings(*panel, model);
                return panel;
            }
            return placeholder(QStringLiteral("settingsPanel"), full, parent);
        case Surface::onboarding: {
            auto* view = new OnboardingView(model.onboarding(), services.preferences, parent);
            connectOnboarding(*view, model);
            return view;
        }
        case Surface::transform:
            return PaletteCards::transformView(model, parent);
        case Surface::markup:
            return new MarkupView(*model.markupSession().editor(),
                                  std::make_unique<PaletteMarkupHost>(model.markupSession()), parent);
        case Surface::column:
            break;
    }
    return nullptr;
}

QWidget* PaletteView::makeCard(const PaletteOverlay& overlay, PaletteModel& model,
                               const PaletteViewServices& services, QWidget* parent) {
    switch (overlay.kind()) {
        case PaletteOverlay::confirm:
            return PaletteCards::confirmCard(model, *overlay.confirmRequest(), parent);
        case PaletteOverlay::renameFolder:
        case PaletteOverlay::renameItem:
            return PaletteCards::renameCard(model, parent);
        case PaletteOverlay::actions:
            return PaletteCards::actionsPanel(model, parent);
        case PaletteOverlay::folderPicker:
            return PaletteCards::savePicker(model, parent);
        case PaletteOverlay::editSaved:
            return PaletteCards::savedForm(model, parent);
        case PaletteOverlay::preview:
            return makeLargePreview(model, services, parent);
        case PaletteOverlay::recap:
            return new RecapCard(model.recapState(), services.appIcons, parent);
        case PaletteOverlay::settings:
        case PaletteOverlay::onboarding:
        case PaletteOverlay::video:
        case PaletteOverlay::transform:
        case PaletteOverlay::markup:
            break;
    }
    // The full-panel overlays are surfaces, never cards.
    return placeholder(QStringLiteral("card"), QSize(), parent);
}

LargePreview* PaletteView::makeLargePreview(PaletteModel& model, const PaletteViewServices& services,
                                            QWidget* parent) {
    return new LargePreview(model.search(), model.sensitiveBlur(),
                            std::make_unique<PaletteItemDetailHost>(model), services, parent);
}

void PaletteView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    column_->setGeometry(rect());
    if (surface_) surface_->setGeometry(rect());
    if (cardLayer_) cardLayer_->setGeometry(rect());
    if (updateCover_) updateCover_->setGeometry(rect());
}

void PaletteView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    focusSearch();
}

void PaletteView::connectDragHandle(WindowDragHandle& handle, PaletteModel& model) {
    connect(&handle, &WindowDragHandle::moved, &model,
            [&model](QPoint origin) { model.send(command::PanelMoved{QPointF(origin)}); });
    connect(&handle, &WindowDragHandle::resetRequested, &model,
            [&model] { model.send(command::ResetPanelPosition{}); });
}

void PaletteView::focusSearch() {
    if (column_->isVisible()) column_->header()->searchField()->setFocus(Qt::OtherFocusReason);
}

void PaletteView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || Theme::of(*this).isDark() == dark_) return;
    // The appearance changed in place. The new colours reach the widgets
    // inside after this view; the colours they were given once follow then.
    const bool wasDark = std::exchange(dark_, !dark_);
    QTimer::singleShot(
        0, this, [this, wasDark] { switchAppearance(*this, Theme::forDark(wasDark), Theme::of(*this)); });
}

bool PaletteView::focusNextPrevChild(bool next) {
    // Qt passes the focus on to the next widget in the chain when the one
    // holding it is hidden or disabled. Over the column that next widget is
    // anything (the item's editor, a button), and the keys a person types
    // next would land there: they go back to the search field instead.
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused) && (!focused->isVisible() || !focused->isEnabled()) &&
        column_->isVisible()) {
        focusSearch();
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void PaletteView::focusLost(QWidget* old, QWidget* now) {
    if (now || !old || !isAncestorOf(old)) return;
    // A widget let the focus go (it is leaving, or going away): once the
    // change is done, and only while the panel still has the keyboard.
    QTimer::singleShot(0, this, [this] {
        if (!QApplication::focusWidget() && isActiveWindow() && column_->isVisible()) focusSearch();
    });
}

}  // namespace stashwell
