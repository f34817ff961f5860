#pragma once
// The strip along the bottom of the palette: the brand, the count of the
// current scope and the time saved (or the palette's toast in their place),
// and on the right the keys that act on what is selected. A click on the
// time saved asks for the weekly recap (recapRequested).
#include <QStringList>
#include <QWidget>

#include "palette/ToastKind.h"

class QLabel;

namespace stashwell {

struct FadeFrom;

class ElidedLabel;
class CalendarService;
class CalendarTab;
class PaletteStatus;
class Preferences;
class RemindersService;
class RemindersTab;
class SearchSession;
class TimeSavedLabel;
class TimeSavedTracker;

class FooterBar : public QWidget {
    Q_OBJECT

public:
    // One hint: a label and its keys; a hint without a label is a separator.
    struct Hint {
        QString label;
        QStringList keys;
        bool isSeparator() const { return label.isEmpty(); }
        bool operator==(const Hint&) const = default;
    };

    // What the footer draws: the search, the status (toast, target
    // application, keyboard trust), the calendar and reminders tabs and
    // their services, and the preferences the hints follow.
    struct Sources {
        const SearchSession& search;
        const PaletteStatus& status;
        const CalendarTab& calendarTab;
        const RemindersTab& remindersTab;
        const CalendarService& calendar;
        const RemindersService& reminders;
        const Preferences& preferences;
    };

    static constexpr int barHeight = 36;

    // The time saved is the tracker's.
    FooterBar(const Sources& sources, TimeSavedTracker& timeSaved, QWidget* parent = nullptr);

    // The count of the current scope ("12 items", "1 saved", "Calendar", …).
    static QString countText(const Sources& sources);
    // The hints for the palette's state, left to right.
    static QList<Hint> hints(const Sources& sources);

    // What the footer shows now: the count (empty while a toast shows), the
    // toast, and the hints.
    QString countShown() const;
    QString toastShown() const;
    // The symbol the toast shows: a check mark, or a warning for a failure.
    QString toastSymbolShown() const { return toastShown_ ? toastSymbolName_ : QString(); }
    const QList<Hint>& hintsShown() const { return hintsShown_; }
    TimeSavedLabel& timeSavedLabel() const { return *timeSaved_; }
    QWidget& timeSavedButton() const { return *timeSavedButton_; }

    // The length of the toast's fade and of the time saved counting to a new
    // total; 0 makes them come and go at once.
    void setFadeMilliseconds(int milliseconds);
    QWidget& toast() const { return *toast_; }

signals:
    void recapRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void showToast(const std::optional<QString>& toast, ToastKind kind);
    // The time saved beside the count, while there is a total to show and
    // no toast in their place.
    void showTimeSaved();
    void rebuildHints(const QList<Hint>& hints);
    FadeFrom toastEdge() const;

    Sources sources_;
    QWidget* toast_;
    QLabel* toastSymbol_;
    ElidedLabel* toastText_;
    QLabel* count_;
    QWidget* timeSavedButton_;
    TimeSavedLabel* timeSaved_;
    QWidget* hintRow_;
    QList<Hint> hintsShown_;
    std::optional<QString> toastShown_;
    ToastKind toastKindShown_ = ToastKind::confirmation;
    QString toastSymbolName_;
    int fadeMilliseconds_;
};

}  // namespace stashwell
