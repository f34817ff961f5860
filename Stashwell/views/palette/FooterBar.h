#pragma once
// The strip along the bottom of the palette: the brand, the count of the
// current scope and the time saved (or the model's toast in their place),
// and on the right the keys that act on what is selected.
#include <QStringList>
#include <QWidget>

class QLabel;

namespace stashwell {

struct FadeFrom;

class PaletteModel;
class Preferences;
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

    static constexpr int barHeight = 36;

    // The hints follow the preferences; the time saved is the tracker's.
    FooterBar(PaletteModel& model, Preferences& preferences, TimeSavedTracker& timeSaved,
              QWidget* parent = nullptr);

    // The count of the current scope ("12 items", "1 saved", "Calendar", …).
    static QString countText(const PaletteModel& model);
    // The hints for the model's state, left to right.
    static QList<Hint> hints(const PaletteModel& model, const Preferences& preferences);

    // What the footer shows now: the count (empty while a toast shows), the
    // toast, and the hints.
    QString countShown() const;
    QString toastShown() const;
    const QList<Hint>& hintsShown() const { return hintsShown_; }
    TimeSavedLabel& timeSavedLabel() const { return *timeSaved_; }
    QWidget& timeSavedButton() const { return *timeSavedButton_; }

    // The length of the toast's fade and of the time saved counting to a new
    // total; 0 makes them come and go at once.
    void setFadeMilliseconds(int milliseconds);
    QWidget& toast() const { return *toast_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void showToast(const std::optional<QString>& toast);
    void rebuildHints(const QList<Hint>& hints);
    FadeFrom toastEdge() const;

    PaletteModel& model_;
    Preferences& preferences_;
    QWidget* toast_;
    QLabel* toastSymbol_;
    QLabel* toastText_;
    QLabel* count_;
    QWidget* timeSavedButton_;
    TimeSavedLabel* timeSaved_;
    QWidget* hintRow_;
    QList<Hint> hintsShown_;
    std::optional<QString> toastShown_;
    int fadeMilliseconds_;
};

}  // namespace stashwell
