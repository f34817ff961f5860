#include "views/settings/SettingsPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "calendar/CalendarService.h"
#include "palette/SettingsState.h"
#include "platform/Symbols.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/BorderedButtonStyle.h"
#include "views/kit/BrandMark.h"
#include "views/kit/HairlineRule.h"
#include "views/kit/Theme.h"
#include "views/kit/ToggleMarkStyle.h"
#include "views/kit/WindowDragHandle.h"
#include "views/settings/AboutSettings.h"
#include "views/settings/CalendarSettingsPage.h"
#include "views/settings/ClipboardSettings.h"
#include "views/settings/GeneralSettings.h"
#include "views/settings/GuidePage.h"
#include "views/settings/PrivacySettings.h"
#include "views/settings/ScreenshotSettingsPage.h"
#include "views/settings/SidebarRow.h"

namespace stashwell {

namespace {

QString symbolOf(SettingsSection section) {
    switch (section) {
        case SettingsSection::general:
            return QStringLiteral("gearshape");
        case SettingsSection::clipboard:
            return QStringLiteral("doc.on.clipboard");
        case SettingsSection::screenshots:
            return QStringLiteral("camera.viewfinder");
        case SettingsSection::calendar:
            return QStringLiteral("calendar");
        case SettingsSection::privacy:
            return QStringLiteral("hand.raised");
        case SettingsSection::guide:
            return QStringLiteral("book");
        case SettingsSection::about:
            return QStringLiteral("info.circle");
    }
    return {};
}

}  // namespace

QWidget* SettingsPanel::makePage(SettingsSection section) {
    QWidget* parent = this;
    const SettingsServices& services = services_;
    switch (section) {
        case SettingsSection::general:
            return new GeneralSettings(services, parent);
        case SettingsSection::clipboard:
            return new ClipboardSettings(services, parent);
        case SettingsSection::screenshots:
            return new ScreenshotSettingsPage(services, parent);
        case SettingsSection::calendar: {
            auto* calendar = new CalendarSettingsPage(services.calendar, services.preferences,
                                                      services.googleClient, parent);
            connect(calendar, &CalendarSettingsPage::copyRequested, this, &SettingsPanel::copyRequested);
            return calendar;
        }
        case SettingsSection::privacy:
            return new PrivacySettings(services, parent);
        case SettingsSection::guide: {
            auto* guide = new GuidePage(services.markupGuide, parent);
            guide->watchButton()->setVisible(services.serviceConfigured());
            connect(guide, &GuidePage::videoRequested, this, &SettingsPanel::videoRequested);
            connect(guide, &GuidePage::tourRequested, this, &SettingsPanel::tourRequested);
            return guide;
        }
        case SettingsSection::about:
            return new AboutSettings(services, parent);
    }
    return nullptr;
}

SettingsPanel::SettingsPanel(SettingsState& state, const SettingsServices& services, QWidget* parent)
    : QWidget(parent), state_(state), services_(services) {
    setObjectName(QStringLiteral("settingsPanel"));
    // Every text the pages do not size themselves is in the panel's font.
    setFont(Theme::font(13));
    // Every button of the pages takes the one look as it is first shown,
    // those a page adds later included.
    qApp->installEventFilter(this);
    const Theme& theme = Theme::of(*this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header, over a grip that moves the panel.
    auto* header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    grip_ = new WindowDragHandle(header);
    WindowDragHandle* grip = grip_;
    grip->lower();
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 16, 0);
    headerRow->setSpacing(10);
    auto* back = new QToolButton(header);
    applyAdaptiveButtonStyle(*back);
    back->setIcon(symbols::icon(QStringLiteral("chevron.left"), theme.primary()));
    back->setIconSize(QSize(14, 14));
    back->setToolTip(QStringLiteral("Back (Esc)"));
    back->setAccessibleName(QStringLiteral("Back to clipboard"));
    back_ = back;
    connect(back, &QToolButton::clicked, this, &SettingsPanel::closeRequested);
    headerRow->addWidget(back);
    auto* heading = new QLabel(QStringLiteral("Settings"), header);
    heading->setFont(Theme::font(17, QFont::DemiBold));
    headerRow->addWidget(heading);
    headerRow->addStretch(1);
    headerRow->addWidget(new BrandMark(16, header));
    headerRow->addSpacing(-5);
    auto* product = new QLabel(QStringLiteral("Stashwell"), header);
    product->setFont(Theme::font(12, QFont::DemiBold));
    headerRow->addWidget(product);
    column->addWidget(header);
    // The grip fills the header behind its controls.
    grip->setGeometry(0, 0, 760, headerHeight);
    column->addWidget(new HairlineRule(this));

    // Sidebar | page.
    auto* bodyHolder = new QWidget(this);
    body_ = new QHBoxLayout(bodyHolder);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    auto* sidebar = new QWidget(bodyHolder);
    sidebar->setObjectName(QStringLiteral("settingsSidebar"));
    sidebar->setFixedWidth(sidebarWidth);
    auto* list = new QVBoxLayout(sidebar);
    list->setContentsMargins(10, 10, 10, 10);
    list->setSpacing(2);
    for (SettingsSection section : allSettingsSections) {
        auto* row = new SidebarRow(symbolOf(section), title(section), sidebar);
        row->setObjectName(QStringLiteral("sidebar-") + rawValue(section));
        connect(row, &QAbstractButton::clicked, this, [this, section] { state_.setSection(section); });
        list->addWidget(row);
        rows_.append(row);
    }
    list->addStretch(1);
    body_->addWidget(sidebar);
    auto* rule = new HairlineRule(bodyHolder);
    rule->setFixedWidth(1);
    body_->addWidget(rule);
    column->addWidget(bodyHolder, 1);

    connect(&state_, &SettingsState::sectionChanged, this, &SettingsPanel::showSection);
    showSection();
}

bool SettingsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish && page_) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && isAncestorOf(button)) styleButton(*button);
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsPanel::styleButton(QAbstractButton& button) {
    // Whichever page made it, a plain button takes the one look, in the
    // font it has from the panel.
    if (takesBorderedButtonStyle(button)) applyBorderedButtonStyle(button);
    if (qobject_cast<QCheckBox*>(&button) || qobject_cast<QRadioButton*>(&button))
        applyToggleMarkStyle(button);
}

QAbstractButton* SettingsPanel::sidebarRow(SettingsSection section) const {
    for (int i = 0; i < int(allSettingsSections.size()); ++i)
        if (allSettingsSections[std::size_t(i)] == section) return rows_.value(i);
    return nullptr;
}

void SettingsPanel::showSection() {
    const SettingsSection section = state_.section();
    for (int i = 0; i < rows_.size(); ++i)
        rows_[i]->setChecked(allSettingsSections[std::size_t(i)] == section);
    if (page_) {
        body_->removeWidget(page_);
        page_->hide();
        page_->deleteLater();
    }
    page_ = makePage(section);
    // A page lays itself out as it is built, which polishes its buttons
    // before it is the panel's page: they take the look here.
    for (QAbstractButton* button : page_->findChildren<QAbstractButton*>()) styleButton(*button);
    page_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    body_->addWidget(page_, 1);
    page_->show();
}

}  // namespace stashwell
