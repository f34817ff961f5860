#include "palette/PanelController.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "platform/Clock.h"
#include "platform/ModalState.h"

namespace stashwell {

namespace {

QString screenName() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->name() : QString();
}

QString overlayText(const PaletteModel& model) {
    if (!model.overlay()) return {};
    switch (model.overlay()->kind()) {
        case PaletteOverlay::settings:
            return QStringLiteral("Settings");
        case PaletteOverlay::onboarding:
            return QStringLiteral("Welcome to Stashwell");
        case PaletteOverlay::markup:
            return QStringLiteral("Markup");
        default:
            return {};
    }
}

}  // namespace

PanelController::PanelController(PaletteModel& model, Preferences& preferences, Workspace& workspace,
                                 ModalState& modal, Clock& clock, QObject* parent)
    : QObject(parent),
      model_(model),
      preferences_(preferences),
      workspace_(workspace),
      modal_(modal),
      clock_(clock) {
    connect(&model_, &PaletteModel::changed, this, &PanelController::refresh);
    // A dialog of ours took the focus; the palette takes it back afterwards.
    connect(&modal_, &ModalState::modalDidEnd, this, [this] {
        if (isVisible()) {
            panel_->raise();
            panel_->activateWindow();
        }
    });
}

PanelController::~PanelController() { delete panel_; }

bool PanelController::isVisible() const { return panel_ && panel_->isVisible() && !hiding_; }

void PanelController::makePanel() {
    const bool wasVisible = panel_ && panel_->isVisible();
    // Let go of the old panel before it goes: losing the focus as it is
    // hidden must not read as the user clicking elsewhere. It is deleted on a
    // later turn, since the change may come from a control inside it.
    if (QWidget* old = panel_) {
        panel_ = nullptr;
        old->removeEventFilter(this);
        old->hide();
        old->deleteLater();
    }
    auto* panel = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel->setObjectName(QStringLiteral("StashwellPalette"));
    panel->setWindowTitle(QStringLiteral("Stashwell"));
    panel->resize(width, height);
    const AppearancePreference appearance = preferences_.get(pref::appearance);
    if (appearance != AppearancePreference::system) {
        const bool dark = appearance == AppearancePreference::dark;
        panel->setStyleSheet(dark ? QStringLiteral("background:#1e1e22;color:#f2f2f5;")
                                  : QStringLiteral("background:#f7f7f9;color:#1e1e22;"));
    }
    auto* layout = new QVBoxLayout(panel);
    auto* title = new QLabel(QStringLiteral("Stashwell"), panel);
    title->setStyleSheet(QStringLiteral("font-size:20px;font-weight:600;"));
    overlayLabel_ = new QLabel(panel);
    toastLabel_ = new QLabel(panel);
    layout->addWidget(title);
    layout->addWidget(overlayLabel_);
    layout->addStretch();
    layout->addWidget(toastLabel_);
    // Escape puts the palette away, and so does clicking elsewhere, unless a
    // dialog of ours took the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
    connect(escape, &QShortcut::activated, this, [this] { hide(QStringLiteral("escape")); });
    panel->installEventFilter(this);
    panel_ = panel;
    refresh();
    if (wasVisible) {
        place();
        panel_->show();
    }
}

void PanelController::prewarm() {
    if (!panel_) makePanel();
    panel_->setWindowOpacity(0);
    panel_->show();
    panel_->hide();
    panel_->setWindowOpacity(1);
    log(logPanel, QStringLiteral("prewarmed"));
}

void PanelController::show() {
    if (!panel_) makePanel();
    if (!isVisible()) previousApp_ = workspace_.frontmostApplication();
    hiding_ = false;
    place();
    panel_->setWindowOpacity(1);
    panel_->show();
    panel_->raise();
    panel_->activateWindow();
}

void PanelController::hide(const QString& reason, std::function<void()> completion) {
    if (!panel_ || !panel_->isVisible() || hiding_) {
        if (completion) completion();
        return;
    }
    log(logPanel, QStringLiteral("hide reason=") + reason);
    hiding_ = true;
    clock_.after(fadeSeconds, this, [this, completion = std::move(completion)] {
        if (panel_) panel_->hide();
        hiding_ = false;
        if (completion) completion();
    });
}

bool PanelController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && event->type() == QEvent::WindowDeactivate && isVisible() && !modal_.isActive())
        hide(QStringLiteral("resign key"));
    return QObject::eventFilter(watched, event);
}

void PanelController::rememberPosition(double x, double y) {
    positions_.insert(screenName(), QPoint(static_cast<int>(x), static_cast<int>(y)));
}

void PanelController::resetPosition() {
    positions_.clear();
    if (panel_) place();
}

void PanelController::place() {
    const auto stored = positions_.constFind(screenName());
    if (stored != positions_.constEnd()) {
        panel_->move(*stored);
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        panel_->move(area.center().x() - width / 2, area.top() + area.height() / 4);
    }
}

void PanelController::refresh() {
    if (overlayLabel_) overlayLabel_->setText(overlayText(model_));
    if (toastLabel_) toastLabel_->setText(model_.toast().value_or(QString()));
}

}  // namespace stashwell
