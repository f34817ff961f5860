#include "views/kit/Theme.h"

#include <QLocale>
#include <QPalette>
#include <QRegularExpression>
#include <QWidget>

#include <cmath>

#include "views/kit/AccentColor.h"

namespace stashwell {

namespace {
// The family the set-up installs (fonts-inter), so the views look the same
// on every machine; the toolkit falls back to the desktop's sans-serif.
const QString family = QStringLiteral("Inter");
}  // namespace

const Theme& Theme::light() {
    static const Theme theme(false);
    return theme;
}

const Theme& Theme::dark() {
    static const Theme theme(true);
    return theme;
}

const Theme& Theme::of(const QWidget& widget) {
    return forDark(widget.palette().color(QPalette::Window).lightness() < 128);
}

QColor Theme::primaryAt(double opacity) const {
    QColor color = dark_ ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlphaF(opacity);
    return color;
}

QColor Theme::primary() const { return primaryAt(0.85); }
// Each reads as text on the panel and on the fills over it: 4.5:1 or more.
QColor Theme::secondary() const { return primaryAt(dark_ ? 0.6 : 0.68); }
QColor Theme::tertiary() const { return primaryAt(dark_ ? 0.5 : 0.58); }
QColor Theme::placeholder() const { return primaryAt(dark_ ? 0.25 : 0.26); }

QColor Theme::accent() const { return accentColor(); }

QColor Theme::blue() const { return shade(qRgb(0, 122, 255), qRgb(10, 132, 255)); }
QColor Theme::gray() const { return shade(qRgb(142, 142, 147), qRgb(152, 152, 157)); }
QColor Theme::purple() const { return shade(qRgb(175, 82, 222), qRgb(191, 90, 242)); }
QColor Theme::orange() const { return shade(qRgb(255, 149, 0), qRgb(255, 159, 10)); }
QColor Theme::teal() const { return shade(qRgb(48, 176, 199), qRgb(64, 200, 224)); }
QColor Theme::green() const { return shade(qRgb(52, 199, 89), qRgb(48, 209, 88)); }
QColor Theme::pink() const { return shade(qRgb(255, 45, 85), qRgb(255, 55, 95)); }
QColor Theme::yellow() const { return shade(qRgb(255, 204, 0), qRgb(255, 214, 10)); }
QColor Theme::red() const { return shade(qRgb(255, 59, 48), qRgb(255, 69, 58)); }
QColor Theme::indigo() const { return shade(qRgb(88, 86, 214), qRgb(94, 92, 230)); }
QColor Theme::orangeText() const { return shade(qRgb(143, 83, 0), qRgb(255, 179, 64)); }
QColor Theme::greenText() const { return shade(qRgb(29, 110, 49), qRgb(48, 219, 91)); }
QColor Theme::redText() const { return shade(qRgb(192, 0, 16), qRgb(255, 138, 130)); }
QColor Theme::redFill() const { return shade(qRgb(222, 51, 42), qRgb(217, 59, 49)); }
QColor Theme::windowBackground() const { return shade(qRgb(236, 236, 236), qRgb(50, 50, 50)); }

QColor Theme::solidPanel() const {
    return dark_ ? QColor::fromRgbF(0.1f, 0.1f, 0.12f) : QColor::fromRgbF(0.97f, 0.97f, 0.98f);
}

QFont Theme::font(double points, QFont::Weight weight) {
    QFont result(family);
    // A point here is one pixel at a scale of 1, as the design measures it;
    // the toolkit's points are 1/72 in at 96 dpi.
    result.setPointSizeF(points * 72.0 / 96.0);
    result.setWeight(weight);
    return result;
}

QFont Theme::monospacedFont(double points, QFont::Weight weight) {
    QFont result = font(points, weight);
    result.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    result.setStyleHint(QFont::Monospace);
    return result;
}

QString Theme::shortTimeFormat(const QLocale& locale) {
    // Some locales' short time (the C locale's among them) still counts
    // seconds; a time of day is read to the minute.
    static const QRegularExpression seconds(QStringLiteral("[:.]?s{1,2}(\\.z+)?"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format.trimmed();
}

QString Theme::mediumDateFormat(const QLocale& locale) {
    // The long date names the weekday and the whole month: drop the one and
    // shorten the other, keeping the locale's order and separators.
    static const QRegularExpression leadingWeekday(QStringLiteral("^dddd[^dMy]*"));
    static const QRegularExpression weekday(QStringLiteral("[^dMy]*dddd"));
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(leadingWeekday);
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

QString Theme::dateTime(const QDateTime& time, const QDateTime& now, const QLocale& locale) {
    const QString clock = locale.toString(time.time(), shortTimeFormat(locale));
    const qint64 days = time.date().daysTo(now.date());
    if (days == 0) return QStringLiteral("Today at ") + clock;
    if (days == 1) return QStringLiteral("Yesterday at ") + clock;
    if (days == -1) return QStringLiteral("Tomorrow at ") + clock;
    return locale.toString(time.date(), mediumDateFormat(locale)) + QStringLiteral(" at ") + clock;
}

QString Theme::relative(const QDateTime& time, const QDateTime& now) {
    const qint64 seconds = time.secsTo(now);
    const bool past = seconds >= 0;
    const qint64 span = std::llabs(seconds);
    struct Unit {
        qint64 seconds;
        const char* one;
        const char* many;
    };
    static const Unit units[] = {{365 * 86400, "yr.", "yr."}, {30 * 86400, "mo.", "mo."},
                                 {7 * 86400, "wk.", "wk."},   {86400, "day", "days"},
                                 {3600, "hr.", "hr."},        {60, "min.", "min."},
                                 {1, "sec.", "sec."}};
    for (const Unit& unit : units) {
        if (span < unit.seconds && unit.seconds != 1) continue;
        const qint64 count = span / unit.seconds;
        const QString amount =
            QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? unit.one : unit.many));
        return past ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
    }
    return QStringLiteral("now");
}

QString Theme::byteCount(qint64 bytes) {
    if (bytes == 0) return QStringLiteral("Zero KB");
    if (bytes == 1) return QStringLiteral("1 byte");
    if (bytes < 1000) return QStringLiteral("%1 bytes").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB"};
    double value = double(bytes) / 1000.0;
    int unit = 0;
    while (value >= 999.5 && unit < 4) {
        value /= 1000.0;
        ++unit;
    }
    // Whole kilobytes; one decimal from megabytes on, as file sizes are shown.
    const QString number =
        unit == 0 || value >= 100 ? QString::number(std::llround(value)) : QLocale().toString(value, 'f', 1);
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}

}  // namespace stashwell
