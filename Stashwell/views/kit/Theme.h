#pragma once
// The shared styles of the views: colours, fonts and formatters that the
// palette, the markup editor, the calendar, the reminders tab and the
// settings pages take instead of building their own. Colours follow the
// appearance (light or dark), so a Theme is made for one appearance; fonts
// and formatters are the same in both.
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QString>

class QWidget;

namespace stashwell {

class Theme {
public:
    // The theme of an appearance.
    static const Theme& light();
    static const Theme& dark();
    static const Theme& forDark(bool dark) { return dark ? Theme::dark() : light(); }
    // The theme a widget draws with: the palette window sets the appearance
    // in its colours, and every view inside follows it.
    static const Theme& of(const QWidget& widget);

    bool isDark() const { return dark_; }

    // The hierarchical text styles.
    QColor primary() const;
    QColor secondary() const;
    QColor tertiary() const;
    // A hint in an empty field, which gives way to what is typed: fainter
    // than any text.
    QColor placeholder() const;
    // The primary colour at the opacities the views fill, separate and border with.
    QColor hairline() const { return primaryAt(0.07); }
    QColor faintFill() const { return primaryAt(0.045); }
    QColor softFill() const { return primaryAt(0.05); }
    QColor fieldFill() const { return primaryAt(0.06); }
    QColor primaryAt(double opacity) const;
    QColor accent() const;
    // The system colours, each in its light or dark shade.
    QColor blue() const;
    QColor gray() const;
    QColor purple() const;
    QColor orange() const;
    QColor teal() const;
    QColor green() const;
    QColor pink() const;
    QColor yellow() const;
    QColor red() const;
    QColor indigo() const;
    // The system colours as words (a warning, a countdown, a status, a
    // destructive action's name): a deeper shade in light and a lighter one
    // in dark, where the system colour reads too faint. Each reads at 4.5:1
    // on the panel, the cards and the fills over them.
    QColor orangeText() const;
    QColor greenText() const;
    QColor redText() const;
    // A red fill under white words, deep enough for them to read at 4.5:1.
    QColor redFill() const;
    // A window's own background, under cards.
    QColor windowBackground() const;
    // The palette's solid background where nothing composites translucency.
    QColor solidPanel() const;

    // The app's one type family at the views' point sizes.
    static QFont font(double points, QFont::Weight weight = QFont::Normal);
    static QFont headerFont() { return font(22); }
    static QFont rowTitleFont() { return font(13); }
    static QFont captionFont() { return font(11); }
    static QFont captionBoldFont() { return font(11, QFont::DemiBold); }
    // The desktop's fixed-width family at the same sizes, for code,
    // passwords and values read character by character.
    static QFont monospacedFont(double points, QFont::Weight weight = QFont::Normal);

    // "Today at 09:41", "Yesterday at 18:02", "2 Mar 2026 at 09:41": the
    // locale's medium date and its short time, without seconds.
    static QString dateTime(const QDateTime& time, const QDateTime& now, const QLocale& locale = QLocale());
    // The locale's formats behind it: "h:mm AP" or "HH:mm"; "MMM d, yyyy"
    // or "d MMM yyyy" (its long date without the weekday, months shortened).
    static QString shortTimeFormat(const QLocale& locale);
    static QString mediumDateFormat(const QLocale& locale);
    // "now", "5 min. ago", "3 hr. ago", "2 days ago", "in 5 min."…
    static QString relative(const QDateTime& time, const QDateTime& now);
    // "Zero KB", "512 bytes", "12 KB", "3.4 MB" (decimal units, as files are counted).
    static QString byteCount(qint64 bytes);

private:
    explicit Theme(bool dark) : dark_(dark) {}
    QColor shade(QRgb lightShade, QRgb darkShade) const {
        return QColor::fromRgb(dark_ ? darkShade : lightShade);
    }

    bool dark_;
};

}  // namespace stashwell
