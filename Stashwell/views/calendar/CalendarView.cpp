#include "views/calendar/CalendarView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "calendar/CalendarService.h"
#include "calendar/CalendarSettings.h"
#include "calendar/TimeZoneLabels.h"
#include "palette/CalendarTab.h"
#include "platform/Clock.h"
#include "platform/Symbols.h"
#include "views/calendar/CalendarDetail.h"
#include "views/calendar/CalendarEventList.h"
#include "views/calendar/CalendarGridView.h"
#include "views/kit/BorderedButtonStyle.h"
#include "views/kit/CentredText.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/SegmentedPicker.h"
#include "views/kit/SignInAddress.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

// The red calendar badge of the setup and connect panels.
class CalendarBadge : public QWidget {
public:
    explicit CalendarBadge(QWidget* parent) : QWidget(parent) { setFixedSize(58, 58); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::of(*this).red());
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
        symbols::paint(painter, QRectF(15, 15, 28, 28), QStringLiteral("calendar"), Qt::white);
    }
};

// A light orange box behind the reconnect banner.
class BannerBox : public QWidget {
public:
    explicit BannerBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Theme::of(*this).orange();
        fill.setAlphaF(0.1f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

QLabel* panelText(QWidget* parent, const QString& text, const QFont& font, const QColor& color) {
    QLabel* label = centredText(font, 440, parent);
    label->setText(text);
    setTextColor(*label, color);
    return label;
}

// A panel's column: the badge, its title and its explanation, between
// flexible space above and the caller's controls below. The texts take rows
// of their own at the column's width, so they wrap with the height they need.
struct PanelColumn {
    QVBoxLayout* column;
    QLabel* text;
};

PanelColumn panelColumn(QWidget* panel, const QString& title, const QString& text) {
    const Theme& theme = Theme::of(*panel);
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(new CalendarBadge(panel), 0, Qt::AlignHCenter);
    addCentredRow(*column, panelText(panel, title, Theme::font(18, QFont::DemiBold), theme.primary()));
    QLabel* explanation = panelText(panel, text, Theme::font(13), theme.secondary());
    addCentredRow(*column, explanation);
    column->addSpacing(4);
    return {column, explanation};
}

QToolButton* toolButton(QWidget* parent, const QString& symbol, const QString& help, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(symbols::icon(symbol, Theme::of(*parent).secondary()));
    button->setToolTip(help);
    button->setAccessibleName(name);
    return button;
}

QPushButton* prominent(QWidget* parent, const QString& title) {
    auto* button = new QPushButton(title, parent);
    button->setAccessibleName(title);
    applyProminentButtonStyle(*button, ControlSize::large);
    return button;
}

}  // namespace

CalendarView::CalendarView(CalendarTab& tab, CalendarService& calendar, Clock& clock, const QLocale& locale,
                           QWidget* parent)
    : QWidget(parent), tab_(tab), calendar_(calendar), clock_(clock), locale_(locale) {
    setObjectName(QStringLiteral("calendarView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    panels_ = new QStackedWidget(this);
    panels_->addWidget(makeSetupPanel());
    panels_->addWidget(makeConnectPanel());
    panels_->addWidget(makeWeekView());
    column->addWidget(panels_);

    connect(&calendar_, &CalendarService::isSigningInChanged, this, &CalendarView::refresh);
    connect(&calendar_, &CalendarService::unopenedSignInPageChanged, this, &CalendarView::refresh);
    connect(&calendar_, &CalendarService::needsReconnectChanged, this, &CalendarView::refresh);
    connect(&calendar_, &CalendarService::isLoadingChanged, this, &CalendarView::refresh);
    connect(&calendar_, &CalendarService::weekOffsetChanged, this, &CalendarView::refresh);
    connect(&calendar_, &CalendarService::viewModeChanged, this, &CalendarView::refresh);
    connect(&calendar_, &CalendarService::errorMessageChanged, this, &CalendarView::refresh);
    connect(&calendar_, &CalendarService::timeZoneIDChanged, this, &CalendarView::refresh);
    connect(&calendar_, &CalendarService::secondaryTimeZoneIDChanged, this, &CalendarView::refresh);
    connect(&calendar_, &CalendarService::accountsChanged, this, &CalendarView::refresh);
    connect(&calendar_, &CalendarService::signInConfiguredChanged, this, &CalendarView::refresh);
    connect(&calendar_, &CalendarService::lastUpdatedChanged, this, &CalendarView::refresh);
    connect(&tab_, &CalendarTab::eventsChanged, this, &CalendarView::refresh);
    refresh();
}

QWidget* CalendarView::makeSetupPanel() {
    auto* panel = new QWidget(this);
    QVBoxLayout* column =
        panelColumn(
            panel, QStringLiteral("Connect your Google Calendars"),
            QStringLiteral("Google sign-in needs a one-time setup before the first account can connect."))
            .column;
    QPushButton* open = prominent(panel, QStringLiteral("Open Calendar Settings"));
    connect(open, &QPushButton::clicked, &tab_, &CalendarTab::openSettings);
    column->addWidget(open, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return panel;
}

QWidget* CalendarView::makeConnectPanel() {
    const Theme& theme = Theme::of(*this);
    auto* panel = new QWidget(this);
    const PanelColumn made = panelColumn(
        panel, QStringLiteral("All your meetings in one place"),
        QStringLiteral("Connect each Google account you use. Stashwell shows your week from all of "
                       "them, and \u21a9 joins a Google Meet in the Chrome profile that's signed in to "
                       "that account. Zoom opens in the Zoom app."));
    QVBoxLayout* column = made.column;
    connectIntro_ = made.text;
    connectButton_ = prominent(panel, QStringLiteral("Connect Google Account"));
    connect(connectButton_, &QPushButton::clicked, &calendar_, &CalendarService::signIn);
    column->addWidget(connectButton_, 0, Qt::AlignHCenter);

    // When no browser opened, the page to open by hand, to read or copy,
    // above the row that waits for it.
    auto* address = new SignInAddress(calendar_, Qt::AlignHCenter, panel);
    address->setContentsMargins(24, 0, 24, 0);
    connect(address, &SignInAddress::copyRequested, this, &CalendarView::copyRequested);
    column->addWidget(address);

    signingInRow_ = new QWidget(panel);
    auto* row = new QHBoxLayout(signingInRow_);
    row->setSpacing(8);
    waiting_ = plainLabel(signingInRow_, Theme::font(13));
    waiting_->setText(QStringLiteral("Finish signing in in your browser\u2026"));
    setTextColor(*waiting_, theme.secondary());
    row->addWidget(waiting_);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), signingInRow_);
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    cancel->setFont(Theme::font(13));
    applyBorderedButtonStyle(*cancel);
    connect(cancel, &QPushButton::clicked, &calendar_, &CalendarService::cancelSignIn);
    row->addWidget(cancel);
    column->addWidget(signingInRow_, 0, Qt::AlignHCenter);

    connectError_ = panelText(panel, {}, Theme::captionFont(), theme.redText());
    connectError_->setObjectName(QStringLiteral("connectError"));
    addCentredRow(*column, connectError_);
    addCentredRow(*column, panelText(panel,
                                     QStringLiteral("Read-only. Your calendars go straight from Google to "
                                                    "this computer."),
                                     Theme::captionFont(), theme.tertiary()));
    column->addStretch(1);
    return panel;
}

QWidget* CalendarView::makeToolbar() {
    const Theme& theme = Theme::of(*this);
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 6);
    row->setSpacing(4);
    QToolButton* previous =
        toolButton(bar, QStringLiteral("chevron.left"), QStringLiteral("Previous week (Ctrl+\u2190)"),
                   QStringLiteral("Previous week"));
    connect(previous, &QToolButton::clicked, this,
            [this] { calendar_.setWeekOffset(calendar_.weekOffset() - 1); });
    row->addWidget(previous);
    weekTitle_ = plainLabel(bar, Theme::font(13, QFont::DemiBold), QStringLiteral("weekTitle"));
    weekTitle_->setMinimumWidth(96);
    weekTitle_->setAlignment(Qt::AlignCenter);
    setTextColor(*weekTitle_, theme.primary());
    row->addWidget(weekTitle_);
    QToolButton* next = toolButton(bar, QStringLiteral("chevron.right"),
                                   QStringLiteral("Next week (Ctrl+\u2192)"), QStringLiteral("Next week"));
    connect(next, &QToolButton::clicked, this,
            [this] { calendar_.setWeekOffset(calendar_.weekOffset() + 1); });
    row->addWidget(next);
    today_ = new QPushButton(QStringLiteral("Today"), bar);
    today_->setFlat(true);
    today_->setFont(Theme::font(11.5, QFont::Medium));
    today_->setToolTip(QStringLiteral("Back to this week (Ctrl+T)"));
    today_->setAccessibleName(QStringLiteral("Today"));
    connect(today_, &QPushButton::clicked, this, [this] { calendar_.setWeekOffset(0); });
    row->addWidget(today_);
    row->addStretch(1);

    modePicker_ = new SegmentedPicker({QStringLiteral("Grid"), QStringLiteral("List")}, bar);
    modePicker_->setToolTip(QStringLiteral("Week grid or list"));
    modePicker_->setAccessibleName(QStringLiteral("View"));
    connect(modePicker_, &SegmentedPicker::segmentChosen, this, [this](int index) {
        calendar_.setViewMode(index == 0 ? CalendarViewMode::grid : CalendarViewMode::list);
    });
    row->addWidget(modePicker_);
    row->addStretch(1);

    zoneButton_ = new QToolButton(bar);
    zoneButton_->setAutoRaise(true);
    zoneButton_->setPopupMode(QToolButton::InstantPopup);
    zoneButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    zoneButton_->setFont(Theme::font(11.5, QFont::Medium));
    zoneButton_->setAccessibleName(QStringLiteral("Time zone"));
    zoneMenu_ = new QMenu(zoneButton_);
    connect(zoneMenu_, &QMenu::aboutToShow, this, &CalendarView::fillZoneMenu);
    zoneButton_->setMenu(zoneMenu_);
    fillZoneMenu();
    row->addWidget(zoneButton_);

    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(8);
    refresh_ = toolButton(bar, QStringLiteral("arrow.clockwise"), {}, QStringLiteral("Refresh calendar"));
    connect(refresh_, &QToolButton::clicked, this, [this] { calendar_.refresh(); });
    trailing->addWidget(refresh_);
    refreshing_ = plainLabel(bar, Theme::font(11), QStringLiteral("refreshing"));
    refreshing_->setText(QStringLiteral("\u2026"));
    setTextColor(*refreshing_, theme.secondary());
    trailing->addWidget(refreshing_);
    QToolButton* accounts = toolButton(bar, QStringLiteral("person.crop.circle.badge.plus"),
                                       QStringLiteral("Add or manage Google accounts"),
                                       QStringLiteral("Manage calendar accounts"));
    connect(accounts, &QToolButton::clicked, &tab_, &CalendarTab::openSettings);
    trailing->addWidget(accounts);
    row->addLayout(trailing);
    return bar;
}

void CalendarView::fillZoneMenu() {
    zoneMenu_->clear();
    const QString localLabel = timeZoneLabel(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    zoneMenu_->addAction(QStringLiteral("Computer's time zone \u00b7 ") + localLabel,
                         [this] { calendar_.setTimeZoneID(QString()); });
    zoneMenu_->addSeparator();
    for (const QString& id : CalendarSettings::commonTimeZones())
        zoneMenu_->addAction(timeZoneLabel(id), [this, id] { calendar_.setTimeZoneID(id); });
    zoneMenu_->addSeparator();
    QMenu* second = zoneMenu_->addMenu(QStringLiteral("Second time zone in the grid"));
    second->addAction(QStringLiteral("None"), [this] { calendar_.setSecondaryTimeZoneID(QString()); });
    second->addSeparator();
    for (const QString& id : CalendarSettings::commonTimeZones())
        second->addAction(timeZoneLabel(id), [this, id] { calendar_.setSecondaryTimeZoneID(id); });
    zoneMenu_->addSeparator();
    zoneMenu_->addAction(QStringLiteral("More time zones in Settings\u2026"), &tab_,
                         &CalendarTab::openSettings);
}

QWidget* CalendarView::makeWeekView() {
    const Theme& theme = Theme::of(*this);
    auto* week = new QWidget(this);
    auto* column = new QVBoxLayout(week);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeToolbar());

    banner_ = new QWidget(week);
    auto* bannerOuter = new QVBoxLayout(banner_);
    bannerOuter->setContentsMargins(12, 0, 12, 6);
    auto* box = new BannerBox(banner_);
    auto* bannerRow = new QHBoxLayout(box);
    bannerRow->setContentsMargins(10, 6, 10, 6);
    bannerRow->setSpacing(6);
    auto* warning = new QLabel(box);
    warning->setPixmap(symbols::icon(QStringLiteral("exclamationmark.triangle.fill"), theme.orange())
                           .pixmap(QSize(13, 13), devicePixelRatioF()));
    bannerRow->addWidget(warning);
    bannerText_ = plainLabel(box, Theme::font(11.5), QStringLiteral("reconnectMessage"));
    setTextColor(*bannerText_, theme.primary());
    bannerRow->addWidget(bannerText_, 1);
    auto* reconnect = new QPushButton(QStringLiteral("Reconnect"), box);
    reconnect->setAccessibleName(QStringLiteral("Reconnect"));
    connect(reconnect, &QPushButton::clicked, &calendar_, &CalendarService::signIn);
    bannerRow->addWidget(reconnect);
    bannerOuter->addWidget(box);
    column->addWidget(banner_);

    modes_ = new QStackedWidget(week);
    grid_ = new CalendarGridView(tab_, calendar_, clock_, 40, locale_, modes_);
    modes_->addWidget(grid_);
    QLabel* loading = plainLabel(modes_, Theme::font(12), QStringLiteral("gridLoading"));
    loading->setText(QStringLiteral("Loading\u2026"));
    loading->setAlignment(Qt::AlignCenter);
    setTextColor(*loading, theme.secondary());
    modes_->addWidget(loading);
    auto* listMode = new QWidget(modes_);
    auto* listRow = new QHBoxLayout(listMode);
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->setSpacing(0);
    list_ = new CalendarEventList(tab_, calendar_, clock_, locale_, listMode);
    listRow->addWidget(list_);
    detail_ = new CalendarDetail(tab_, calendar_, clock_, locale_, listMode);
    listRow->addWidget(detail_, 1);
    modes_->addWidget(listMode);
    column->addWidget(modes_, 1);
    return week;
}

void CalendarView::refresh() {
    const bool hasAccounts = !calendar_.accounts().isEmpty();
    Panel panel = Panel::week;
    if (!hasAccounts) panel = calendar_.isSignInConfigured() ? Panel::connect : Panel::setup;
    panels_->setCurrentIndex(int(panel));

    // Connect panel.
    connectButton_->setVisible(!calendar_.isSigningIn());
    signingInRow_->setVisible(calendar_.isSigningIn());
    // Without a browser the address says what to do instead, in the
    // introduction's place.
    const bool byHand = calendar_.isSigningIn() && calendar_.unopenedSignInPage();
    waiting_->setVisible(!byHand);
    connectIntro_->setVisible(!byHand);
    connectError_->setText(calendar_.errorMessage().value_or(QString()));
    connectError_->setVisible(calendar_.errorMessage().has_value());

    // Toolbar.
    weekTitle_->setText(calendar_.weekTitle());
    today_->setVisible(calendar_.weekOffset() != 0);
    modePicker_->setSelectedIndex(calendar_.viewMode() == CalendarViewMode::grid ? 0 : 1);
    const Theme& theme = Theme::of(*this);
    const QTimeZone zone = calendar_.timeZone();
    const QColor zoneTint = calendar_.timeZoneID().isEmpty() ? theme.secondary() : theme.redText();
    zoneButton_->setText(shortTimeZoneLabel(zone));
    zoneButton_->setIcon(symbols::icon(QStringLiteral("globe"), zoneTint));
    setTextColor(*zoneButton_, zoneTint);
    zoneButton_->setToolTip(QStringLiteral("Times are shown in ") +
                            timeZoneLabel(QString::fromUtf8(zone.id())));
    refresh_->setVisible(!calendar_.isLoading());
    refreshing_->setVisible(calendar_.isLoading());
    refresh_->setToolTip(calendar_.lastUpdated()
                             ? QStringLiteral("Updated ") +
                                   Theme::relative(*calendar_.lastUpdated(), clock_.now()) +
                                   QStringLiteral(". Refresh (Ctrl+R)")
                             : QStringLiteral("Refresh (Ctrl+R)"));

    // Reconnect banner.
    const QSet<QString>& reconnect = calendar_.needsReconnect();
    banner_->setVisible(!reconnect.isEmpty());
    bannerText_->setText(reconnect.size() == 1
                             ? *reconnect.cbegin() + QStringLiteral(" needs to reconnect")
                             : QStringLiteral("%1 accounts need to reconnect").arg(reconnect.size()));

    // The week as grid or list.
    grid_->setEvents(tab_.events());
    Mode mode = Mode::list;
    if (calendar_.viewMode() == CalendarViewMode::grid)
        mode = tab_.events().isEmpty() && calendar_.isLoading() && !calendar_.lastUpdated() ? Mode::loading
                                                                                            : Mode::grid;
    modes_->setCurrentIndex(int(mode));
}

void CalendarView::showEvent(QShowEvent* event) {
    // The refresh button's "Updated … ago" moves on while the view is hidden.
    refresh();
    QWidget::showEvent(event);
}

CalendarView::Panel CalendarView::shownPanel() const { return Panel(panels_->currentIndex()); }
CalendarView::Mode CalendarView::shownMode() const { return Mode(modes_->currentIndex()); }
QString CalendarView::weekTitle() const { return weekTitle_->text(); }
QString CalendarView::reconnectMessage() const {
    return banner_->isVisibleTo(this) ? bannerText_->text() : QString();
}

QAbstractButton* CalendarView::button(const QString& accessibleName) const {
    for (QAbstractButton* candidate : findChildren<QAbstractButton*>())
        if (candidate->accessibleName() == accessibleName) return candidate;
    return nullptr;
}

}  // namespace stashwell
