#include "views/onboarding/OnboardingView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/Preferences.h"
#include "palette/OnboardingTour.h"
#include "platform/Clock.h"
#include "views/kit/BrandMark.h"
#include "views/kit/FadeTransition.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/kit/WindowDragHandle.h"
#include "views/onboarding/OnboardingPages.h"
#include "views/onboarding/PageDots.h"

namespace stashwell {

OnboardingView::OnboardingView(OnboardingTour& tour, Preferences& preferences, QWidget* parent)
    : QWidget(parent), tour_(tour), preferences_(preferences), fadeMilliseconds_(defaultFadeMilliseconds) {
    setObjectName(QStringLiteral("onboardingView"));
    setFixedSize(760, 480);
    trustWatch_ = tour.watchPastingAllowed();
    const Theme& theme = Theme::of(*this);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // The header is the drag handle: clicks on its blank parts reach it.
    header_ = new WindowDragHandle(this);
    WindowDragHandle* header = header_;
    header->setFixedHeight(headerHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 0, 18, 0);
    headerRow->setSpacing(6);
    headerRow->addWidget(new BrandMark(16, header));
    auto* name = new QLabel(QStringLiteral("Stashwell"), header);
    name->setFont(Theme::font(12, QFont::DemiBold));
    headerRow->addWidget(name);
    headerRow->addStretch(1);
    skip_ = new QPushButton(QStringLiteral("Skip"), header);
    skip_->setObjectName(QStringLiteral("skipButton"));
    skip_->setFlat(true);
    setTextColor(*skip_, theme.secondary());
    connect(skip_, &QPushButton::clicked, this, &OnboardingView::skipRequested);
    headerRow->addWidget(skip_);
    stack->addWidget(header);

    // Pages overlap here while one fades into the next.
    pageArea_ = new QWidget(this);
    auto* pageGrid = new QGridLayout(pageArea_);
    pageGrid->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(pageArea_, 1);

    auto* footer = new QWidget(this);
    footer->setFixedHeight(footerHeight);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(18, 0, 18, 0);
    dots_ = new PageDots(OnboardingTour::stepCount, tour.step(), footer);
    footerRow->addWidget(dots_, 0, Qt::AlignVCenter);
    footerRow->addStretch(1);
    back_ = new QPushButton(QStringLiteral("Back"), footer);
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setMinimumHeight(32);
    connect(back_, &QPushButton::clicked, this, [this] {
        animateNext_ = true;
        tour_.back();
    });
    footerRow->addWidget(back_);
    forward_ = new QPushButton(footer);
    forward_->setObjectName(QStringLiteral("forwardButton"));
    applyProminentButtonStyle(*forward_, ControlSize::large);
    connect(forward_, &QPushButton::clicked, this, [this] {
        animateNext_ = true;
        emit continueRequested();
    });
    footerRow->addWidget(forward_);
    stack->addWidget(footer);

    connect(&tour, &OnboardingTour::stepChanged, this, [this] {
        refreshFooter();
        rebuildPage();
    });
    connect(&tour, &OnboardingTour::movingOnByItself, this, [this] { animateNext_ = true; });
    // What the permission and screenshot pages draw.
    connect(&tour, &OnboardingTour::pastingAllowedChanged, this, [this] {
        if (tour_.step() == OnboardingTour::permissionStep) rebuildPage();
    });
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == pref::screenshotImportEnabled.key || key == pref::trashScreenshotsAfterImport.key)
            screenshotStateChanged();
    });
    refreshFooter();
    rebuildPage();
}

OnboardingView::~OnboardingView() = default;

void OnboardingView::setScreenshotThumbnailOn(bool on) {
    if (on == screenshotThumbnailOn_) return;
    screenshotThumbnailOn_ = on;
    screenshotStateChanged();
}

void OnboardingView::screenshotStateChanged() {
    if (tour_.step() == screenshotStep) rebuildPage();
}

void OnboardingView::refreshFooter() {
    const int step = tour_.step();
    dots_->setCurrent(std::clamp(step, 0, OnboardingTour::lastStep));
    back_->setVisible(step > 0);
    forward_->setText(step >= OnboardingTour::lastStep ? QStringLiteral("Start Using Stashwell")
                                                       : QStringLiteral("Continue"));
}

void OnboardingView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The page's tile takes the step's colour of the appearance it is built
    // in. The new colours reach the page's parent after this view: the page
    // is built again once they have.
    if (event->type() != QEvent::PaletteChange || !page_ || Theme::of(*this).isDark() == dark_) return;
    QTimer::singleShot(0, this, [this] {
        if (Theme::of(*this).isDark() != dark_) rebuildPage();
    });
}

void OnboardingView::rebuildPage() {
    dark_ = Theme::of(*this).isDark();
    const int step = tour_.step();
    const bool animate = animateNext_ && step != shownStep_ && fadeMilliseconds_ > 0 && isVisible();
    animateNext_ = false;
    // The page may be going because of a click inside it.
    if (QWidget* leaving = page_) {
        if (animate) {
            leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
            fadeOut(*leaving, fadeMilliseconds_, [gone = QPointer<QWidget>(leaving)] {
                if (gone) gone->deleteLater();
            });
        } else {
            leaving->hide();
            leaving->deleteLater();
        }
    }
    page_ = makeOnboardingPage(step, *this, pageArea_);
    static_cast<QGridLayout*>(pageArea_->layout())->addWidget(page_, 0, 0);
    shownStep_ = step;
    if (animate)
        fadeIn(*page_, fadeMilliseconds_);
    else
        page_->show();
}

}  // namespace stashwell
