#include "views/calendar/TimeConverterView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "calendar/CalendarService.h"
#include "calendar/TimeConversionSummary.h"
#include "foundation/Preferences.h"
#include "palette/SearchSession.h"
#include "platform/Clock.h"
#include "platform/Symbols.h"
#include "views/calendar/CalendarGridView.h"
#include "views/calendar/ConvertedTimeCard.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/ElidedLabel.h"
#include "views/kit/HairlineRule.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

QString badgeFor(const ConvertedTime& card, const marrowdeck::TimeConversion& conversion) {
    const bool marked = card.isSource || (conversion.isNow && conversion.isLocal && card.isLocal);
    if (!marked) return {};
    return conversion.isNow ? QStringLiteral("now") : QStringLiteral("typed");
}

QWidget* connectHint(QWidget* parent) {
    auto* hint = new QWidget(parent);
    auto* column = new QVBoxLayout(hint);
    column->setContentsMargins(14, 0, 14, 0);
    auto* text = new QLabel(
        QStringLiteral("Connect Google Calendar to see what's on at this time across your week."), hint);
    text->setObjectName(QStringLiteral("connectCalendarHint"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(Theme::font(12));
    setTextColor(*text, Theme::of(*parent).secondary());
    column->addStretch(1);
    column->addWidget(text);
    column->addStretch(1);
    return hint;
}

// The week below the cards, under a hairline.
QWidget* calendarPart(QWidget* grid, QWidget* parent) {
    auto* part = new QWidget(parent);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HairlineRule(part));
    grid->setParent(part);
    column->addWidget(grid, 1);
    return part;
}

}  // namespace

TimeConverterView::TimeConverterView(Sources sources, QWidget* parent)
    : TimeConverterView(sources, Surroundings{}, parent) {}

TimeConverterView::TimeConverterView(Sources sources, Surroundings surroundings, QWidget* parent)
    : QWidget(parent), sources_(sources), surroundings_(std::move(surroundings)) {
    setObjectName(QStringLiteral("timeConverter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget(this);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(14, 0, 14, 8);
    topColumn->setSpacing(8);
    cardRow_ = new QHBoxLayout;
    cardRow_->setSpacing(8);
    topColumn->addLayout(cardRow_);

    const Theme& theme = Theme::of(*this);
    auto* summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(6);
    auto* clockSymbol = new QLabel(top);
    clockSymbol->setPixmap(symbols::icon(QStringLiteral("clock.arrow.2.circlepath"), theme.secondary())
                               .pixmap(QSize(12, 12), devicePixelRatioF()));
    summaryRow->addWidget(clockSymbol);
    summary_ = new ElidedLabel(top);
    summary_->setObjectName(QStringLiteral("conversionSummary"));
    summary_->setFont(Theme::font(11.5));
    summary_->setColor(theme.secondary());
    summaryRow->addWidget(summary_, 1);
    summaryRow->addSpacing(4);
    editZones_ = new QPushButton(QStringLiteral("Edit zones"), top);
    editZones_->setObjectName(QStringLiteral("editZones"));
    applyAdaptiveButtonStyle(*editZones_);
    editZones_->setFont(Theme::font(11.5));
    editZones_->setAccessibleName(QStringLiteral("Edit zones"));
    summaryRow->addWidget(editZones_);
    topColumn->addLayout(summaryRow);
    column->addWidget(top);

    grid_ = new CalendarGridView(sources_.calendarTab, sources_.calendar, sources_.clock, 40,
                                 surroundings_.locale, this);
    calendarPart_ = calendarPart(grid_, this);
    connectHint_ = connectHint(this);
    column->addWidget(calendarPart_, 1);
    column->addWidget(connectHint_, 1);

    connect(editZones_, &QPushButton::clicked, this, &TimeConverterView::zonesEditRequested);
    connect(&sources_.search, &SearchSession::timeConversionChanged, this, [this] {
        tickedMinute_.reset();
        rebuild();
        followTheMinute();
    });
    connect(&sources_.preferences, &Preferences::changed, this, [this](const QString& key) {
        if (key == pref::converterZones.key) rebuild();
    });
    connect(&sources_.calendar, &CalendarService::accountsChanged, this, &TimeConverterView::rebuild);
    connect(&sources_.calendar, &CalendarService::eventsChanged, this,
            [this] { grid_->setEvents(sources_.calendar.events()); });
    rebuild();
    followTheMinute();
}

TimeConverterView::~TimeConverterView() = default;

std::optional<marrowdeck::TimeConversion> TimeConverterView::shownConversion() const {
    std::optional<marrowdeck::TimeConversion> conversion = sources_.search.timeConversion();
    if (conversion && conversion->isNow && tickedMinute_)
        conversion->date = conversionInstant(*tickedMinute_);
    return conversion;
}

void TimeConverterView::followTheMinute() {
    minuteTick_.reset();
    const std::optional<marrowdeck::TimeConversion>& conversion = sources_.search.timeConversion();
    if (!conversion || !conversion->isNow) return;
    // The next tick comes as the minute turns.
    const QDateTime now = sources_.clock.now();
    const qint64 intoMinute = now.toMSecsSinceEpoch() % 60000;
    minuteTick_ = sources_.clock.after((60000 - intoMinute) / 1000.0, [this] {
        tickedMinute_ = sources_.clock.now();
        rebuild();
        followTheMinute();
    });
}

QList<ConvertedTimeCard*> TimeConverterView::cards() const {
    QList<ConvertedTimeCard*> shown;
    for (int i = 0; i < cardRow_->count(); ++i)
        if (auto* card = qobject_cast<ConvertedTimeCard*>(cardRow_->itemAt(i)->widget())) shown.append(card);
    return shown;
}

QString TimeConverterView::summaryText() const { return summary_->text(); }

void TimeConverterView::rebuild() {
    const bool hasAccounts = !sources_.calendar.accounts().isEmpty();
    calendarPart_->setVisible(hasAccounts);
    grid_->setEvents(sources_.calendar.events());
    connectHint_->setVisible(!hasAccounts);

    for (ConvertedTimeCard* card : cards()) {
        // Later: the card may be the one whose click led here.
        cardRow_->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    const std::optional<marrowdeck::TimeConversion> conversion = shownConversion();
    if (!conversion) {
        summary_->setText({});
        return;
    }
    const QStringList zones = sources_.preferences.get(pref::converterZones);
    const QTimeZone localZone = surroundings_.localZone();
    const QDateTime moment = conversionMoment(*conversion);
    grid_->setFocusTime(moment);
    for (const ConvertedTime& converted :
         convertedTimes(zones, localZone, *conversion, surroundings_.locale)) {
        auto* card = new ConvertedTimeCard(converted, badgeFor(converted, *conversion),
                                           convertedTimeText(converted, moment), this);
        connect(card, &ConvertedTimeCard::copyRequested, this, &TimeConverterView::copyRequested);
        cardRow_->addWidget(card, 1);
    }
    summary_->setText(timeConversionSummary(zones, *conversion, localZone, surroundings_.locale));
}

}  // namespace stashwell
