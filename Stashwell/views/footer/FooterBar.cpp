/*
 * Draws the palette's bottom bar: the brand, then either a toast or the count and the time saved,
 * and the key hints at the right. Two static functions, countText() and hints(), work out the
 * words from the sources and keep no state. Signals from those sources lead to refresh(), which
 * asks for the words again and touches the toast and the hints only if they differ from what was
 * last shown. The time saved has its own signal and method, but it also depends on the toast,
 * since the two never take the space together.
 */
#include "views/footer/FooterBar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "calendar/CalendarService.h"
#include "calendar/MeetingLink.h"
#include "foundation/Preferences.h"
#include "palette/CalendarTab.h"
#include "palette/PaletteScopeDescription.h"
#include "palette/PaletteShortcuts.h"
#include "palette/PaletteStatus.h"
#include "palette/PaletteText.h"
#include "palette/RemindersTab.h"
#include "palette/SearchSession.h"
#include "platform/Symbols.h"
#include "services/RemindersService.h"
#include "services/TimeSavedTracker.h"
#include "views/footer/TimeSavedLabel.h"
#include "views/kit/BrandMark.h"
#include "views/kit/ElidedLabel.h"
#include "views/kit/FadeTransition.h"
#include "views/kit/KeyHint.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

// The 1 × 14 rule between the brand and the status, and between hints.
class Separator final : public QWidget {
public:
    explicit Separator(QWidget* parent) : QWidget(parent) {
        setFixedSize(1, 14);
        // Lets the mouse through to the widget beneath, as the rule is only decoration.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::of(*this).hairline()); }
};

// A borderless button whose label is the widgets laid out inside it.
class PlainButton final : public QAbstractButton {
public:
    explicit PlainButton(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
        // A button would hand the button roles down to the labels it holds;
        // this one is only a clickable stretch of the footer's own text.
        setBackgroundRole(QPalette::Window);
        setForegroundRole(QPalette::WindowText);
    }
    // The contents are child widgets and not the button's own text, so the size must come from the
    // layout that holds them.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Draws nothing, neither frame nor background; the children paint themselves.
    void paintEvent(QPaintEvent*) override {}
};

QString counted(qint64 n, const QString& one, const QString& many) {
    // One item gives "1 meeting"; zero takes the plural, "0 meetings".
    return n == 1 ? QStringLiteral("1 ") + one : QString::number(n) + QLatin1Char(' ') + many;
}

// Hints of a group with a separator between each two.
QList<FooterBar::Hint> grouped(const QList<FooterBar::Hint>& hints) {
    QList<FooterBar::Hint> result;
    for (const FooterBar::Hint& hint : hints) {
        // An empty Hint stands for a separator. Hints A, B and C become A, separator, B,
        // separator, C; a single hint gets none, and an empty list stays empty.
        if (!result.isEmpty()) result.append(FooterBar::Hint{});
        result.append(hint);
    }
    return result;
}

}  // namespace

QString FooterBar::countText(const Sources& sources) {
    const SearchSession& search = sources.search;
    switch (describe(search.scope()).surface) {
        case ScopeSurface::calendar:
            // Without an account a count of zero would mislead, so the surface's name stands in
            // its place.
            if (sources.calendar.accounts().isEmpty()) return QStringLiteral("Calendar");
            return counted(sources.calendar.events().size(), QStringLiteral("meeting"),
                           QStringLiteral("meetings"));
        case ScopeSurface::reminders:
            return counted(sources.reminders.openItems(), QStringLiteral("reminder"),
                           QStringLiteral("reminders"));
        case ScopeSurface::list:
            break;
    }
    // The saved scope counts what it lists; the others the whole history,
    // once it is counted (just after the launch, the count may follow the
    // rows).
    if (describe(search.scope()).rows == ScopeRows::savedAndPinned)
        return counted(search.rows().size(), QStringLiteral("saved"), QStringLiteral("saved"));
    // An unknown total gives an empty text, while a known total of zero reads "0 items".
    if (!search.totalCount()) return QString();
    return counted(*search.totalCount(), QStringLiteral("item"), QStringLiteral("items"));
}

QList<FooterBar::Hint> FooterBar::hints(const Sources& sources) {
    // Read from the table each time, so a hint always shows the key that runs it.
    const QStringList returnKeys = keyCaps(PaletteShortcut::activate);
    const QStringList copyKeys = keyCaps(PaletteShortcut::copy);
    const QStringList weekKeys = keyCaps(PaletteShortcut::previousWeek, PaletteShortcut::nextWeek);
    const QStringList editKeys = keyCaps(PaletteShortcut::editReminder);
    const QStringList newKeys = keyCaps(PaletteShortcut::newSaved);
    const QStringList actionsKeys = keyCaps(PaletteShortcut::actions);
    const SearchSession& search = sources.search;
    // Pasting needs both the permission and the user's preference. If either is off, Return
    // copies, and the hints below must say so.
    const bool pastingOn = sources.status.accessibilityTrusted() && sources.preferences.get(pref::autoPaste);
    const bool hasAccounts = !sources.calendar.accounts().isEmpty();

    // A time conversion comes before the scope's own hints, since it is what Return acts on in
    // whatever scope it appears. With pasting on and an account, the row reads "Paste Time",
    // "Copy", "Week".
    if (search.timeConversion()) {
        QList<Hint> hints{
            {pastingOn ? QStringLiteral("Paste Time") : QStringLiteral("Copy Time"), returnKeys},
            {QStringLiteral("Copy"), copyKeys}};
        if (hasAccounts) hints.append({QStringLiteral("Week"), weekKeys});
        return grouped(hints);
    }
    switch (describe(search.scope()).surface) {
        case ScopeSurface::calendar: {
            // Without an account there is no event to act on, so Return leads to setting one up:
            // by signing in if that is configured, otherwise through the settings.
            if (!hasAccounts)
                return {{sources.calendar.isSignInConfigured() ? QStringLiteral("Connect Google")
                                                               : QStringLiteral("Open Settings"),
                         returnKeys}};
            const std::optional<CalendarEvent> event = sources.calendarTab.selectedEvent();
            // No event selected means no hints at all, and the row stays empty.
            if (!event) return {};
            return grouped({{event->meeting ? QStringLiteral("Join ") + providerName(event->meeting->provider)
                                            : QStringLiteral("Open in Calendar"),
                             returnKeys},
                            {QStringLiteral("Copy Link"), copyKeys},
                            {QStringLiteral("Week"), weekKeys}});
        }
        case ScopeSurface::reminders: {
            // The order here is a priority: a reminder being edited takes Return first, then a
            // title typed in the query, and only then the selected reminder. Swapping the checks
            // would make the hint name an action other than the one intended for Return.
            if (sources.remindersTab.editingID()) return {{QStringLiteral("Save"), returnKeys}};
            if (!RemindersService::entryTitle(search.query()).isEmpty())
                return {{QStringLiteral("Add Reminder"), returnKeys}};
            const std::optional<RemindersService::Item> reminder = sources.remindersTab.selectedReminder();
            if (!reminder) return {};
            return grouped({{reminder->isDone ? QStringLiteral("Mark Not Done") : QStringLiteral("Mark Done"),
                             returnKeys},
                            {QStringLiteral("Edit"), editKeys}});
        }
        case ScopeSurface::list:
            break;
    }
    const std::optional<int> index = search.selectedIndex();
    // With no row selected, nothing can be pasted or copied, so only the actions that need no row
    // are offered.
    if (!index) {
        const Hint actions{QStringLiteral("Actions"), actionsKeys};
        // Outside the saved scope the separator still stands before "Actions".
        if (describe(search.scope()).offersNewSaved) return {{QStringLiteral("New"), newKeys}, {}, actions};
        return {{}, actions};
    }
    // Relies on selectedIndex() lying within the rows of the same session at this moment.
    const PaletteRow& row = search.rows().at(*index);
    // Checked before pasting, because a folder is opened whatever the paste setting is.
    if (row.folder())
        return grouped(
            {{QStringLiteral("Open Folder"), returnKeys}, {QStringLiteral("Actions"), actionsKeys}});
    if (pastingOn)
        return grouped(
            {{QStringLiteral("Paste to ") + sources.status.targetAppName().value_or(QStringLiteral("App")),
              returnKeys},
             {QStringLiteral("Copy"), copyKeys},
             {QStringLiteral("Actions"), actionsKeys}});
    // Return itself copies here, so the separate copy key is not listed a second time.
    return grouped({{QStringLiteral("Copy"), returnKeys}, {QStringLiteral("Actions"), actionsKeys}});
}

FooterBar::FooterBar(const Sources& sources, TimeSavedTracker& timeSaved, QWidget* parent)
    : QWidget(parent),
      sources_(sources),
      toast_(new QWidget(this)),
      toastSymbol_(new QLabel(toast_)),
      toastText_(new ElidedLabel(toast_)),
      count_(new QLabel(this)),
      timeSavedButton_(new PlainButton(this)),
      timeSaved_(new TimeSavedLabel(timeSaved, timeSavedButton_)),
      hintRow_(new QWidget(this)),
      fadeMilliseconds_(defaultFadeMilliseconds) {
    setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 0, 16, 0);
    row->setSpacing(8);

    auto* brand = new QWidget(this);
    auto* brandRow = new QHBoxLayout(brand);
    brandRow->setContentsMargins(0, 0, 0, 0);
    brandRow->setSpacing(5);
    brandRow->addWidget(new BrandMark(16, brand), 0, Qt::AlignVCenter);
    auto* name = new QLabel(QStringLiteral("Stashwell"), brand);
    name->setFont(Theme::font(12, QFont::DemiBold));
    name->setAccessibleName(QString());
    brandRow->addWidget(name, 0, Qt::AlignVCenter);
    brand->setAccessibleName(QStringLiteral("Stashwell"));
    row->addWidget(brand, 0, Qt::AlignVCenter);
    row->addWidget(new Separator(this), 0, Qt::AlignVCenter);

    auto* toastRow = new QHBoxLayout(toast_);
    toastRow->setContentsMargins(0, 0, 0, 0);
    toastRow->setSpacing(5);
    toastSymbol_->setFixedSize(12, 12);
    toastSymbol_->setAccessibleName(QString());
    // The toast may name an item or a folder, drawn as plain text; a long
    // one gives way to the hints beside it, cut with "…".
    toastText_->setFont(Theme::font(12, QFont::Medium));
    toastRow->addWidget(toastSymbol_, 0, Qt::AlignVCenter);
    toastRow->addWidget(toastText_, 1, Qt::AlignVCenter);
    toast_->hide();
    // The toast is hidden at rest and then takes no room. When shown it has a share of the
    // stretch, so a long text is given the free width before it has to be cut.
    row->addWidget(toast_, 1, Qt::AlignVCenter);

    count_->setFont(Theme::captionFont());
    count_->setTextFormat(Qt::PlainText);
    row->addWidget(count_, 0, Qt::AlignVCenter);

    auto* timeRow = new QHBoxLayout(timeSavedButton_);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->addWidget(timeSaved_);
    connect(static_cast<QAbstractButton*>(timeSavedButton_), &QAbstractButton::clicked, this,
            &FooterBar::recapRequested);
    row->addWidget(timeSavedButton_, 0, Qt::AlignVCenter);
    // Pushes the hints to the right edge.
    row->addStretch(1);

    auto* hintLayout = new QHBoxLayout(hintRow_);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->setSpacing(8);
    row->addWidget(hintRow_, 0, Qt::AlignVCenter);

    // The values the footer draws: the count, the toast and the hints.
    for (auto signal : {&SearchSession::scopeChanged, &SearchSession::queryChanged,
                        &SearchSession::rowsChanged, &SearchSession::totalCountChanged,
                        &SearchSession::selectedIDChanged, &SearchSession::timeConversionChanged})
        connect(&sources.search, signal, this, &FooterBar::refresh);
    // The signals in one such list must share a signature, or the loop would not compile. Any
    // further value that countText() or hints() comes to read needs its signal connected here too,
    // or the bar would show an old text until something else changes.
    for (auto signal : {&PaletteStatus::toastChanged, &PaletteStatus::targetAppChanged,
                        &PaletteStatus::accessibilityTrustedChanged})
        connect(&sources.status, signal, this, &FooterBar::refresh);
    connect(&sources.calendarTab, &CalendarTab::selectedEventIDChanged, this, &FooterBar::refresh);
    connect(&sources.remindersTab, &RemindersTab::selectedIDChanged, this, &FooterBar::refresh);
    connect(&sources.remindersTab, &RemindersTab::editingIDChanged, this, &FooterBar::refresh);
    connect(&sources.preferences, &Preferences::changed, this, &FooterBar::refresh);
    connect(&sources.calendar, &CalendarService::eventsChanged, this, &FooterBar::refresh);
    connect(&sources.calendar, &CalendarService::signInConfiguredChanged, this, &FooterBar::refresh);
    connect(&sources.calendar, &CalendarService::accountsChanged, this, &FooterBar::refresh);
    connect(&sources.reminders, &RemindersService::itemsChanged, this, &FooterBar::refresh);
    connect(&sources.reminders, &RemindersService::accessChanged, this, &FooterBar::refresh);
    // The time saved changes neither the count nor the hints, so it skips the full refresh.
    connect(&timeSaved, &TimeSavedTracker::changed, this, &FooterBar::showTimeSaved);

    // The first fill happens with the fade at zero, so that a toast already standing appears at
    // once; the chosen duration is put back afterwards.
    const int fade = fadeMilliseconds_;
    fadeMilliseconds_ = 0;
    refresh();
    showTimeSaved();
    fadeMilliseconds_ = fade;
}

void FooterBar::setFadeMilliseconds(int milliseconds) {
    fadeMilliseconds_ = milliseconds;
    // Zero turns off the time label's counting animation as well; another value gives that label
    // its own default and not the fade's duration.
    timeSaved_->setCountMilliseconds(milliseconds == 0 ? 0 : TimeSavedLabel::defaultCountMilliseconds);
}

// Asks isHidden() and not isVisible(), so the answer holds even while the window around the bar is
// not on screen.
QString FooterBar::countShown() const { return count_->isHidden() ? QString() : count_->text(); }

QString FooterBar::toastShown() const { return toastShown_.value_or(QString()); }

void FooterBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    // Another appearance: every label takes its colours again, without
    // replaying the toast's entrance.
    hintsShown_.clear();
    // refresh() skips what it believes is already shown. Forgetting the toast and the hints makes
    // both differ again, so they are redrawn in the new colours. If no toast stands, the empty
    // value matches and nothing fades.
    toastShown_.reset();
    const int fade = fadeMilliseconds_;
    fadeMilliseconds_ = 0;
    refresh();
    fadeMilliseconds_ = fade;
}

void FooterBar::refresh() {
    const Theme& theme = Theme::of(*this);
    setTextColor(*count_, theme.secondary());
    // Written even while a toast hides the count, so the right number is there when the toast
    // leaves.
    count_->setText(countText(sources_));
    showToast(sources_.status.toast(), sources_.status.toastKind());
    const QList<Hint> next = hints(sources_);
    // Rebuilding deletes and creates widgets, and this method runs on many signals, so an
    // unchanged list is left alone.
    if (next != hintsShown_) rebuildHints(next);
}

void FooterBar::showToast(const std::optional<QString>& toast, ToastKind kind) {
    // refresh() comes here for unrelated changes too, such as a key typed in the query; without
    // this check each would replay the toast's entrance. The kind is compared as well, because the
    // same words may turn from a success into a failure.
    if (toast == toastShown_ && kind == toastKindShown_) return;
    // Stored before the rest, because showTimeSaved() reads it to decide whether its button may
    // show.
    toastShown_ = toast;
    toastKindShown_ = kind;
    if (toast) {
        // A failure must never read as a success: it carries a warning.
        const bool failed = kind == ToastKind::failure;
        const Theme& theme = Theme::of(*this);
        const QColor color = failed ? theme.orange() : theme.accent();
        toastSymbolName_ = failed ? QStringLiteral("exclamationmark.triangle.fill")
                                  : QStringLiteral("checkmark.circle.fill");
        // The symbol carries the colour; the words take the primary text's,
        // which reads on the bar in both appearances.
        toastText_->setColor(theme.primary());
        toastSymbol_->setPixmap(
            symbols::icon(toastSymbolName_, color).pixmap(QSize(12, 12), devicePixelRatioF()));
        toastText_->setText(*toast);
        count_->hide();
        showTimeSaved();
        fadeIn(*toast_, fadeMilliseconds_, toastEdge());
        return;
    }
    // The label keeps the old words while the toast fades. The count comes back in the callback
    // and not at once, since both would otherwise stand in the row during the fade.
    fadeOut(
        *toast_, fadeMilliseconds_,
        [this] {
            count_->show();
            showTimeSaved();
        },
        toastEdge());
}

void FooterBar::showTimeSaved() {
    // Under a minute there is nothing to show: an empty button would still
    // be a control, one without a name, that no one can see or click.
    timeSavedButton_->setVisible(!toastShown_ && timeSaved_->duration().has_value());
    // The button's size hint comes from its layout, so the row must ask again when the duration's
    // text has changed its width, even if the visibility stayed the same.
    timeSavedButton_->updateGeometry();
}

FadeFrom FooterBar::toastEdge() const {
    // The toast sits centred in the bar; it rises from, and sinks to, just
    // below the bar's bottom edge.
    const int toastHeight = toast_->sizeHint().height();
    // A centred toast has its top at (bar - toast) / 2, and adding (bar + toast) / 2 puts that top
    // exactly on the bar's bottom edge. With a bar of 40 and a toast of 16, for instance, 12 + 28
    // = 40.
    return {1, (barHeight + toastHeight) / 2.0};
}

// Replaces the whole row with the given hints. The list is recorded first, as it is what refresh()
// compares the next one with.
void FooterBar::rebuildHints(const QList<Hint>& hints) {
    hintsShown_ = hints;
    QLayout* layout = hintRow_->layout();
    // takeAt() hands over the layout item, which does not own its widget, so both are deleted.
    // Taking index 0 each time empties the layout until it returns null.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const Theme& theme = Theme::of(*this);
    for (const Hint& hint : hints) {
        if (hint.isSeparator()) {
            layout->addWidget(new Separator(hintRow_));
            continue;
        }
        auto* widget = new QWidget(hintRow_);
        auto* hintLayout = new QHBoxLayout(widget);
        hintLayout->setContentsMargins(0, 0, 0, 0);
        hintLayout->setSpacing(6);
        auto* label = new QLabel(hint.label, widget);
        label->setFont(Theme::font(12, QFont::Medium));
        // "Paste to" names another application: plain text.
        label->setTextFormat(Qt::PlainText);
        setTextColor(*label, theme.primary());
        hintLayout->addWidget(label, 0, Qt::AlignVCenter);
        hintLayout->addWidget(new KeyHint(hint.keys, false, widget), 0, Qt::AlignVCenter);
        // Puts the label and its keys into one name for the pair, so that a screen reader can give
        // the action together with its shortcut.
        widget->setAccessibleName(tooltipWithShortcut(hint.label, hint.keys));
        // The cast is needed because the addWidget of plain QLayout takes no stretch or alignment;
        // it holds because the constructor gave hintRow_ a QHBoxLayout.
        static_cast<QHBoxLayout*>(layout)->addWidget(widget, 0, Qt::AlignVCenter);
    }
}

}  // namespace stashwell
