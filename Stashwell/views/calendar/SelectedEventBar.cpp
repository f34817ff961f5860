#include "views/calendar/SelectedEventBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "calendar/TimeZoneLabels.h"
#include "palette/CalendarTab.h"
#include "platform/Symbols.h"
#include "views/calendar/CalendarTexts.h"
#include "views/kit/ElidedLabel.h"
#include "views/kit/EventColor.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

SelectedEventBar::SelectedEventBar(CalendarTab& tab, QWidget* parent) : QWidget(parent), tab_(tab) {
    setObjectName(QStringLiteral("selectedEventBar"));
    const Theme& theme = Theme::of(*this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14 + 4 + 10, 8, 14, 8);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    title_ = plainLabel(this, Theme::font(12.5, QFont::DemiBold), QStringLiteral("eventTitle"));
    setTextColor(*title_, theme.primary());
    texts->addWidget(title_);
    subtitle_ = new ElidedLabel(this);
    subtitle_->setObjectName(QStringLiteral("eventSubtitle"));
    subtitle_->setFont(Theme::font(11));
    subtitle_->setColor(theme.secondary());
    subtitle_->setElideMode(Qt::ElideMiddle);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    row->addSpacing(6);
    join_ = new QPushButton(this);
    join_->setObjectName(QStringLiteral("joinButton"));
    join_->setFont(Theme::font(12, QFont::DemiBold));
    row->addWidget(join_);
    open_ = new QPushButton(QStringLiteral("Open in Calendar"), this);
    open_->setObjectName(QStringLiteral("openInCalendar"));
    open_->setAccessibleName(QStringLiteral("Open in Calendar"));
    row->addWidget(open_);
    for (QPushButton* button : {join_, open_})
        connect(button, &QPushButton::clicked, this, [this] {
            if (event_) tab_.join(*event_);
        });
}

QString SelectedEventBar::subtitleText(const CalendarEvent& event, const DisplayCalendar& calendar,
                                       const std::optional<QTimeZone>& secondZone) {
    QStringList parts;
    if (event.isAllDay) {
        parts.append(QStringLiteral("All day"));
    } else {
        parts.append(calendar.format(event.start, QStringLiteral("ddd ")) + calendar.time(event.start) +
                     QStringLiteral(" \u2013 ") + calendar.time(event.end));
        if (secondZone)
            parts.append(clockTime(event.start.toTimeZone(*secondZone), calendar.locale) + u' ' +
                         shortTimeZoneLabel(*secondZone, event.start));
    }
    parts.append(event.calendarName);
    parts.append(event.account);
    return parts.join(QStringLiteral(" \u00b7 "));
}

void SelectedEventBar::setEvent(const CalendarEvent& event, const QDateTime& now,
                                const DisplayCalendar& calendar, const std::optional<QTimeZone>& secondZone) {
    event_ = event;
    title_->setText(event.title);
    subtitle_->setText(subtitleText(event, calendar, secondZone));
    setAccessibleName(event.title + QStringLiteral(", ") + subtitle_->text());
    join_->setVisible(event.meeting.has_value());
    open_->setVisible(!event.meeting && event.pageURL);
    if (event.meeting) {
        const QString name = providerName(event.meeting->provider);
        const bool running = isRunning(event, now);
        const Theme& theme = Theme::of(*this);
        join_->setText(QStringLiteral("Join ") + name);
        join_->setAccessibleName(join_->text());
        join_->setIcon(symbols::icon(QStringLiteral("video.fill"), Qt::white));
        applyProminentButtonStyle(*join_, ControlSize::regular, running ? theme.green() : theme.accent());
        join_->setToolTip(joinTooltip(*event.meeting, tab_.chromeProfileName(event.account)));
    }
    update();
}

QString SelectedEventBar::title() const { return title_->text(); }
QString SelectedEventBar::subtitle() const { return subtitle_->text(); }

QPushButton* SelectedEventBar::actionButton() const {
    if (!event_) return nullptr;
    if (event_->meeting) return join_;
    if (event_->pageURL) return open_;
    return nullptr;
}

void SelectedEventBar::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme.faintFill());
    painter.fillRect(QRectF(0, 0, width(), 1), theme.hairline());
    if (!event_) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolvedColor(event_->color, theme));
    painter.drawRoundedRect(QRectF(14, (height() - 30) / 2.0, 4, 30), 2, 2);
}

}  // namespace stashwell
