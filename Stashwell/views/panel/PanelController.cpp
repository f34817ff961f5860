#include "views/panel/PanelController.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleHints>
#include <QTextEdit>
#include <QVariantAnimation>
#include <QWindow>

#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PanelPlacement.h"
#include "platform/Clock.h"
#include "platform/ModalState.h"
#include "platform/UserDefaults.h"
#include "views/kit/ConcealedLineEdit.h"
#include "views/panel/GlassPanel.h"

namespace stashwell {

namespace {

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The platform's rectangle text form, "{{x, y}, {w, h}}".
QString rectText(const QRect& rect) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

panelPlacement::Screens currentScreens() {
    panelPlacement::Screens screens;
    const QList<QScreen*> all = QGuiApplication::screens();
    for (qsizetype i = 0; i < all.size(); ++i) {
        screens.screens.append({all[i]->geometry(), all[i]->availableGeometry()});
        if (all[i] == QGuiApplication::primaryScreen()) screens.primary = i;
    }
    screens.pointer = QCursor::pos();
    return screens;
}

// What held the keyboard focus, as the palette's key handling tells it.
KeyFocus focusOf(const QWidget* widget, bool& hasSelection) {
    hasSelection = false;
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        hasSelection = field->hasSelectedText();
        return field->isReadOnly() ? KeyFocus::readOnlyText : KeyFocus::textField;
    }
    if (const auto* editor = qobject_cast<const QPlainTextEdit*>(widget)) {
        hasSelection = editor->textCursor().hasSelection();
        return editor->isReadOnly() ? KeyFocus::readOnlyText : KeyFocus::textEditor;
    }
    if (const auto* editor = qobject_cast<const QTextEdit*>(widget)) {
        hasSelection = editor->textCursor().hasSelection();
        return editor->isReadOnly() ? KeyFocus::readOnlyText : KeyFocus::textEditor;
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->textInteractionFlags() & Qt::TextSelectableByKeyboard) {
            hasSelection = label->hasSelectedText();
            return KeyFocus::readOnlyText;
        }
    }
    return KeyFocus::none;
}

// A field whose text is a secret: a password field, masked or shown.
bool isSecretField(const QWidget* widget) {
    if (qobject_cast<const ConcealedLineEdit*>(widget)) return true;
    const auto* field = qobject_cast<const QLineEdit*>(widget);
    return field && field->echoMode() != QLineEdit::Normal;
}

bool desktopIsDark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    switch (QGuiApplication::styleHints()->colorScheme()) {
        case Qt::ColorScheme::Dark:
            return true;
        case Qt::ColorScheme::Light:
            return false;
        default:
            break;
    }
#endif
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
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
    // A dialog of ours took the focus; the palette takes it back afterwards.
    // A panel hidden before the dialog comes back as it was left.
    connect(&modal_, &ModalState::modalDidEnd, this, [this] {
        if (panel_ && panel_->isVisible()) {
            panel_->raise();
            panel_->activateWindow();
        }
    });
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            &PanelController::followDesktopAppearance);
#endif
}

PanelController::~PanelController() {
    removeKeyMonitor();
    // The panels go unwatched: a widget being destroyed still sends events
    // (it hides, loses the focus), and this controller's filter would read
    // the half-destroyed panel and hide it again.
    if (GlassPanel* panel = panel_) {
        panel_ = nullptr;
        unwatch(panel);
        delete panel;
    }
    // A replaced panel still waiting for its later turn goes now: its views
    // hold the model, which does not outlive this controller's owner.
    for (const QPointer<GlassPanel>& retired : retired_) delete retired.data();
}

void PanelController::unwatch(GlassPanel* panel) {
    panel->removeEventFilter(this);
    if (QWindow* window = panel->windowHandle()) window->removeEventFilter(this);
    disconnect(panel, nullptr, this, nullptr);
}

void PanelController::setContentMaker(ContentMaker maker) {
    makeContent_ = std::move(maker);
    if (panel_) makePanel();
}

QWidget* PanelController::panel() const { return panel_; }

bool PanelController::isVisible() const { return panel_ && panel_->isVisible() && !hiding_; }

bool PanelController::wantsDark() const {
    switch (preferences_.get(pref::appearance)) {
        case AppearancePreference::dark:
            return true;
        case AppearancePreference::light:
            return false;
        case AppearancePreference::system:
            break;
    }
    return desktopIsDark();
}

void PanelController::makePanel() {
    const bool wasVisible = panel_ && panel_->isVisible() && !hiding_;
    // Let go of the old panel before it goes: losing the focus as it is
    // hidden must not read as the user clicking elsewhere. It is deleted on a
    // later turn, since the change may come from a control inside it.
    if (GlassPanel* old = panel_) {
        panel_ = nullptr;
        unwatch(old);
        old->hide();
        old->deleteLater();
        retired_.removeAll(nullptr);
        retired_.append(old);
    }
    auto* panel = new GlassPanel(wantsDark(), workspace_.isCompositing());
    panel->setContent(makeContent_ ? makeContent_(panel) : new QWidget(panel));
    panel->installEventFilter(this);
    connect(panel, &GlassPanel::desktopAppearanceChanged, this, &PanelController::followDesktopAppearance,
            Qt::QueuedConnection);
    panel_ = panel;
    if (wasVisible) show();
}

void PanelController::applyAppearance() {
    if (panel_) panel_->setDark(wantsDark());
}

void PanelController::followDesktopAppearance() {
    if (preferences_.get(pref::appearance) == AppearancePreference::system) applyAppearance();
}

void PanelController::prewarm() {
    if (!panel_) makePanel();
    if (!panel_) return;
    // Not the model's willShow: that belongs to a real show (it takes the
    // pending update notice, among others), and the rows are loaded already.
    panel_->setGeometry(frameForShow());
    // Polish, lay out and draw the whole tree once without putting the
    // window on screen (a window mapped at zero opacity still flashes where
    // nothing composites).
    panel_->ensurePolished();
    if (QLayout* layout = panel_->content() ? panel_->content()->layout() : nullptr) layout->activate();
    panel_->grab();
    panel_->winId();
    log(logPanel, QStringLiteral("prewarmed"));
}

void PanelController::show() {
    QElapsedTimer took;
    took.start();
    // Showing over one of our own windows keeps the last other application
    // as the target of pastes.
    const std::optional<RunningApplication> front = workspace_.frontmostApplication();
    if (!front || front->processId != QCoreApplication::applicationPid()) previousApp_ = front;
    if (!panel_) makePanel();
    if (!panel_) return;
    model_.setPresented(true);
    model_.willShow(previousApp_);
    const QRect frame = frameForShow();
    ++showGeneration_;
    log(logPanel, QStringLiteral("show frame=") + rectText(frame) + QStringLiteral(" target=") +
                      (previousApp_ ? previousApp_->bundleIdentifier : QStringLiteral("none")) +
                      QStringLiteral(" appActive=") +
                      flag(QGuiApplication::applicationState() == Qt::ApplicationActive));
    hiding_ = false;
    installKeyMonitor();
    if (fade_) fade_->stop();
    panel_->setGeometry(frame);
    if (panel_->isTranslucent()) {
        // A short fade in, where a compositor can draw one.
        panel_->setWindowOpacity(0);
        auto* fade = new QVariantAnimation(panel_.data());
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setDuration(int(fadeSeconds * 1000));
        fade->setEasingCurve(QEasingCurve::OutCubic);
        QPointer<GlassPanel> panel = panel_;
        connect(fade, &QVariantAnimation::valueChanged, panel_.data(), [panel](const QVariant& value) {
            if (panel) panel->setWindowOpacity(value.toDouble());
        });
        fade_ = fade;
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        panel_->setWindowOpacity(1);
    }
    panel_->show();
    panel_->raise();
    panel_->activateWindow();
    // Qt asks for the focus as an application that the user has not touched
    // lately (nothing of ours saw the key that opened the palette when it
    // came through another program), and a window manager that prevents
    // focus stealing refuses that from the second show on. Once the panel is
    // on screen, it is asked for as the user's own choice as well.
    if (QWindow* window = panel_->windowHandle()) window->installEventFilter(this);
    log(logPanel, QStringLiteral("after show visible=") + flag(panel_->isVisible()) +
                      QStringLiteral(" key=") + flag(panel_->isActiveWindow()) + QStringLiteral(" took=") +
                      QString::number(took.elapsed()) + QStringLiteral("ms"));
    const int generation = showGeneration_;
    clock_.after(probeSeconds, this, [this, generation] {
        if (!panel_ || generation != showGeneration_) return;
        const QScreen* screen = panel_->screen();
        log(logPanel, QStringLiteral("probe visible=") + flag(panel_->isVisible()) + QStringLiteral(" key=") +
                          flag(panel_->isActiveWindow()) + QStringLiteral(" alpha=") +
                          QString::number(panel_->windowOpacity()) + QStringLiteral(" screen=") +
                          (screen ? rectText(screen->geometry()) : QStringLiteral("nil")));
    });
}

void PanelController::hide(const QString& reason, std::function<void()> completion) {
    if (!panel_ || !panel_->isVisible() || hiding_) {
        if (completion) completion();
        return;
    }
    log(logPanel, QStringLiteral("hide reason=") + reason);
    hiding_ = true;
    removeKeyMonitor();
    const int generation = showGeneration_;
    if (!panel_->isTranslucent()) {
        // Nothing could draw the fade: the panel goes at once.
        finishHide(generation, completion);
        return;
    }
    if (fade_) fade_->stop();
    auto* fade = new QVariantAnimation(panel_.data());
    fade->setStartValue(panel_->windowOpacity());
    fade->setEndValue(0.0);
    fade->setDuration(int(fadeSeconds * 1000));
    QPointer<GlassPanel> panel = panel_;
    connect(fade, &QVariantAnimation::valueChanged, panel_.data(), [panel](const QVariant& value) {
        if (panel) panel->setWindowOpacity(value.toDouble());
    });
    fade_ = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    // The clock, not the animation, ends the hide, so that it ends on time
    // (and in tests, on the virtual clock).
    clock_.after(fadeSeconds, this, [this, generation, completion = std::move(completion)] {
        finishHide(generation, completion);
    });
}

void PanelController::finishHide(int generation, const std::function<void()>& completion) {
    // A show that came during the fade wins: the panel stays up.
    if (generation == showGeneration_ && panel_) {
        if (fade_) fade_->stop();
        panel_->hide();
        panel_->setWindowOpacity(1);
        model_.setPresented(false);
    }
    hiding_ = false;
    if (completion) completion();
}

void PanelController::installKeyMonitor() {
    if (keyMonitor_) return;
    qApp->installEventFilter(this);
    keyMonitor_ = true;
}

void PanelController::removeKeyMonitor() {
    if (!keyMonitor_) return;
    if (qApp) qApp->removeEventFilter(this);
    keyMonitor_ = false;
    // The release of the key that hid the panel goes unseen; a later press
    // may come in an event at the same address and must not pass for it.
    forgetKey();
}

void PanelController::forgetKey() {
    lastKey_ = nullptr;
    lastKeyReceiver_ = nullptr;
}

bool PanelController::eventFilter(QObject* watched, QEvent* event) {
    if (keyMonitor_) {
        if (event->type() == QEvent::KeyPress) return handleKey(watched, event);
        // A release ends a press; a shortcut check comes before every new press.
        if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride) forgetKey();
    }
    if (watched == panel_ && event->type() == QEvent::WindowDeactivate) resignKey();
    if (event->type() == QEvent::Expose && panel_ && watched == panel_->windowHandle()) askForFocus();
    return QObject::eventFilter(watched, event);
}

void PanelController::askForFocus() {
    if (!panel_->windowHandle()->isExposed() || panel_->isActiveWindow() || hiding_) return;
    // Shown again before Qt noticed that the focus had left (it waits a
    // moment for the focus to come back), the panel's window still holds
    // the application's focus, so its return changes nothing that Qt
    // reports, and the panel would stay without the keys.
    if (QGuiApplication::focusWindow() == panel_->windowHandle()) {
        QApplication::setActiveWindow(panel_);
        if (panel_->isActiveWindow()) return;
    }
    RunningApplication own;
    own.window = panel_->winId();
    own.processId = QCoreApplication::applicationPid();
    if (const Result<void> asked = workspace_.activate(own); !asked)
        log(logPanel, QStringLiteral("can't ask for the focus: ") + asked.error().reason);
}

bool PanelController::handleKey(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !panel_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A key the focused widget leaves travels on to its parents: the model
    // sees it once, where it starts. Qt builds one press after another at
    // the same address (Control, then K, with no release between), so the
    // address alone does not tell them apart: the same press only ever goes
    // on to a parent of the widget it reached last.
    const bool travelling = event == lastKey_ && lastKeyReceiver_ && widget->isAncestorOf(lastKeyReceiver_);
    lastKey_ = event;
    lastKeyReceiver_ = widget;
    if (travelling) return false;
    // Never for a key typed into a secret field: the log would tell how many
    // R's a password holds and when they were typed.
    if (key->key() == Qt::Key_R && !isSecretField(widget))
        log(logKeys, QStringLiteral("⌘R reached Stashwell window=") +
                         QString::fromLatin1(widget->window()->metaObject()->className()) +
                         QStringLiteral(" panelVisible=") + flag(isVisible()));
    if (widget->window() != panel_) return false;
    bool hasSelection = false;
    const KeyFocus focus = focusOf(widget, hasSelection);
    return model_.handleKey(PaletteKeyEvent::fromQt(key->key(), key->modifiers(), key->text(),
                                                    key->isAutoRepeat(), focus, hasSelection));
}

void PanelController::resignKey() {
    if (modal_.isActive() || QApplication::activeModalWidget()) return;
    if (model_.overlay() &&
        (*model_.overlay() == PaletteOverlay::settings || *model_.overlay() == PaletteOverlay::markup))
        return;
    const std::optional<RunningApplication> front = workspace_.frontmostApplication();
    log(logPanel, QStringLiteral("resignKey visible=") + flag(isVisible()) + QStringLiteral(" appActive=") +
                      flag(QGuiApplication::applicationState() == Qt::ApplicationActive) +
                      QStringLiteral(" front=") + (front ? front->bundleIdentifier : QStringLiteral("-")));
    if (isVisible()) hide(QStringLiteral("resignKey"));
}

QRect PanelController::frameForShow() {
    UserDefaults& defaults = preferences_.defaults();
    const panelPlacement::ShowPlacement placement = panelPlacement::panelFrameForShow(
        {storedValue(defaults, stored::panelRelativeOrigin), storedValue(defaults, stored::panelOrigin)},
        currentScreens());
    if (placement.storeRelativeOrigin)
        storeValue(defaults, stored::panelRelativeOrigin, std::optional(*placement.storeRelativeOrigin));
    if (placement.removeAbsoluteOrigin) removeValue(defaults, stored::panelOrigin);
    if (placement.frame) return *placement.frame;
    // No screen at all: the panel stays where it was.
    return panel_ ? panel_->geometry() : QRect(0, 0, width, height);
}

void PanelController::rememberPosition(double x, double y) {
    const std::optional<QString> relative =
        panelPlacement::rememberedOrigin(QPointF(x, y).toPoint(), currentScreens());
    if (!relative) return;
    UserDefaults& defaults = preferences_.defaults();
    storeValue(defaults, stored::panelRelativeOrigin, relative);
    removeValue(defaults, stored::panelOrigin);
    log(logPanel, QStringLiteral("moved to ") + *relative + QStringLiteral(" of the screen"));
}

void PanelController::resetPosition() {
    UserDefaults& defaults = preferences_.defaults();
    removeValue(defaults, stored::panelRelativeOrigin);
    removeValue(defaults, stored::panelOrigin);
    // A window manager moves a window in one step; an animated move would
    // only stutter. A hidden panel takes the default place at its next show.
    if (!isVisible()) return;
    const std::optional<panelPlacement::Screen> screen = panelPlacement::screenUnderPointer(currentScreens());
    if (screen) panel_->move(panelPlacement::defaultPanelFrame(screen->visibleFrame).topLeft());
}

}  // namespace stashwell
