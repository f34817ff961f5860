/*
 * Builds the named scenes the palette is photographed in, each a function that fills a test
 * fixture with sample data and then drives the palette's model into the wanted view. The helpers
 * record texts, drawn pictures, folders, saved items and reminders at ages counted back from a
 * fixed clock, so dates come out alike on each run. A scene sets the clock first, records its
 * data, shows the panel and last opens a card, scope, query or form. Helpers that compute ages use
 * the fixture's clock at the moment they run, so setting the clock after them would shift what
 * they recorded.
 */
#include "PaletteStates.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUuid>
#include <ctime>
#include <tuple>

#include "app/VersionGate.h"
#include "foundation/HistoryDate.h"
#include "foundation/PreferenceKeys.h"
#include "support/qt/PaletteFixture.h"

namespace screenshots {

using marrowdeck::ClipboardItem;
using marrowdeck::ItemSource;
using marrowdeck::SavedKind;
using palettetest::PaletteFixture;
using stashwell::PaletteOverlay;
using stashwell::PaletteRow;
using stashwell::PaletteScope;

// The list is a function-local static, so references into it stay valid for the whole run and
// callers may keep them. The first string of each entry does double duty: the icon theme is
// searched for it, and recorded items carry it as their source, so both must be spelled alike for
// a row to get its icon.
const QList<ScreenshotApp>& screenshotApps() {
    static const QList<ScreenshotApp> apps{
        {"org.gnome.Terminal", "Terminal"},       {"firefox-esr", "Firefox ESR"},
        {"org.gnome.Evolution", "Evolution"},     {"code", "Visual Studio Code"},
        {"org.gnome.TextEditor", "Text Editor"},  {"slack", "Slack"},
        {"libreoffice-calc", "LibreOffice Calc"},
    };
    // Returned by reference, which is what lets app() below hand out references to single entries.
    return apps;
}

namespace {

// Looks an application up by its desktop id in a linear search, so that scenes name only the id
// and the display name comes along.
const ScreenshotApp& app(const char* desktopID) {
    for (const ScreenshotApp& candidate : screenshotApps())
        if (candidate.desktopID == desktopID) return candidate;
    // An id that is not in the list quietly becomes the first entry, Terminal. A misspelt id
    // therefore shows up as a wrong source in the picture, not as an error.
    return screenshotApps().front();
}

// Ages are given in seconds, so these turn `42 * minutes` into 2520.
constexpr double minutes = 60;
constexpr double hours = 3600;

// Morning of a working day: the states' relative times and dates count from it.
void startTheDay(PaletteFixture& f) {
    // UTC keeps the instant the same on each machine. Call this before recording anything, because
    // ages are subtracted from the clock when an item is made.
    f.clock.wallStart_ = QDateTime(QDate(2026, 3, 2), QTime(10, 24), Qt::UTC);
}

// A text copied `age` seconds ago from an application, used `uses` times.
ClipboardItem copied(PaletteFixture& f, const std::string& text, double age, const char* from, int uses = 0) {
    // The item keeps the application's id and name as its source; an unknown id falls back as
    // app() describes.
    const ScreenshotApp& source = app(from);
    // The age in seconds becomes whole milliseconds to subtract: 12 minutes is 720 s, so 720,000
    // ms before now.
    const auto date = stashwell::historyDate(f.clock.now().addMSecs(-qint64(age * 1000)));
    ClipboardItem item =
        ClipboardItem::textItem(text, source.desktopID.toStdString(), source.name.toStdString(), date);
    // The item is replaced by the one the history hands back, so the marking below and the callers
    // that file or pin it work with the id the history reports.
    item = f.history().recordItem(item).item;
    // Each use is stamped with the copying date, not with now, so a much used text still carries
    // its old age. The returned item is a snapshot from before these marks.
    for (int use = 0; use < uses; ++use) f.history().markItemUsed(item.id, date);
    return item;
}

// Reminders of the day in the list "inbox", not yet read.
void someReminders(PaletteFixture& f) {
    // The clock is set first because the creation time of each reminder below is read from it.
    startTheDay(f);
    for (const char* title : {"Send the Q1 figures to Li", "Book the dentist for Thursday",
                              "Review the week grid pull request", "Renew the TLS certificate"})
        f.remindersStore.reminders.append(
            {QStringLiteral("inbox"),
             {QUuid::createUuid().toString(), QString::fromUtf8(title), false, std::nullopt, f.clock.now()}});
}

// No banner: Accessibility granted and screenshots set up.
void quiet(PaletteFixture& f) {
    // Both values are set before the panel is shown, so it already opens without these two
    // banners. Scenes that want one of the banners set the values themselves and call show()
    // directly.
    f.desktop.trusted = true;
    f.prefs.set(stashwell::pref::screenshotSetupDismissed, true);
    f.show();
}

// Five texts recorded from oldest to newest, with the address of two minutes ago last. At 26 hours
// the first one falls at 08:24 on the day before the clock's date, so the list spans two days. It
// sets the clock itself, so callers need not.
void someTexts(PaletteFixture& f) {
    startTheDay(f);
    copied(f, "git rebase -i HEAD~3", 26 * hours, "org.gnome.Terminal", 2);
    copied(f, "https://www.debian.org/releases/bookworm/releasenotes", 3 * hours, "firefox-esr");
    copied(f, "Meeting moved to Thursday 14:30, same room.", 42 * minutes, "org.gnome.Evolution");
    copied(f, "const total = items.reduce((sum, item) => sum + item.price, 0);", 12 * minutes, "code", 3);
    copied(f, "maria.garcia@northwind-traders.com", 2 * minutes, "org.gnome.Evolution");
}

// One text on its own, newest, so that the detail pane shows it.
void detailOf(PaletteFixture& f, const std::string& text, const char* from = "org.gnome.TextEditor") {
    // The other texts are at least two minutes old, so one aged 20 seconds is the newest. It has
    // to be recorded before quiet() shows the panel.
    someTexts(f);
    copied(f, text, 20, from);
    quiet(f);
}

// Sizes are in pixels, not points, so text in the drawn pictures keeps its proportions whatever
// the screen's resolution. Fractions are cut off, and Qt picks a substitute family where Inter is
// not installed.
QFont font(double pixels, QFont::Weight weight = QFont::Normal) {
    QFont result(QStringLiteral("Inter"));
    result.setPixelSize(int(pixels));
    result.setWeight(weight);
    return result;
}

// A spreadsheet window as the desktop's screenshot tool takes it: title bar,
// toolbar, a table of figures and a bar chart of them.
QImage spreadsheetWindow() {
    // A new QImage holds undefined pixels, so it is filled before anything is drawn on it.
    QImage image(1440, 900, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRect(0, 0, 1440, 38), QColor(48, 48, 52));
    painter.setPen(QColor(235, 235, 235));
    painter.setFont(font(14, QFont::Medium));
    painter.drawText(QRect(0, 0, 1440, 38), Qt::AlignCenter,
                     QStringLiteral("Quarterly report.ods — LibreOffice Calc"));
    // The toolbar starts where the 38-pixel title bar ends and runs to y = 86, leaving a gap
    // before the table at 110.
    painter.fillRect(QRect(0, 38, 1440, 48), QColor(236, 236, 238));
    for (int button = 0; button < 14; ++button) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(214, 214, 218));
        // Buttons are 28 pixels wide at a pitch of 38, so the last of the 14 spans x = 510 to 538.
        painter.drawRoundedRect(QRectF(16 + button * 38, 48, 28, 28), 5, 5);
    }
    // Indexed by table column, with an empty entry for the row-number column. The chart takes its
    // labels from the same list: quarter 0 reads index 2, "Q1".
    const QStringList header{QString(),
                             QStringLiteral("Region"),
                             QStringLiteral("Q1"),
                             QStringLiteral("Q2"),
                             QStringLiteral("Q3"),
                             QStringLiteral("Q4"),
                             QStringLiteral("Total")};
    // Each row holds the region, four quarters and their total, as already formatted text. The
    // totals are typed in, not computed, so they must be changed with the quarters: 42,180 +
    // 45,920 + 51,300 + 58,640 = 198,040. The message and the recognized text in someImages()
    // quote figures from here too.
    const QList<QStringList> rows{
        {QStringLiteral("North"), QStringLiteral("42,180"), QStringLiteral("45,920"),
         QStringLiteral("51,300"), QStringLiteral("58,640"), QStringLiteral("198,040")},
        {QStringLiteral("South"), QStringLiteral("38,450"), QStringLiteral("36,910"),
         QStringLiteral("41,275"), QStringLiteral("47,830"), QStringLiteral("164,465")},
        {QStringLiteral("East"), QStringLiteral("29,700"), QStringLiteral("33,480"), QStringLiteral("35,010"),
         QStringLiteral("39,960"), QStringLiteral("138,150")},
        {QStringLiteral("West"), QStringLiteral("51,230"), QStringLiteral("49,870"), QStringLiteral("55,640"),
         QStringLiteral("62,115"), QStringLiteral("218,855")},
    };
    const int top = 110, rowHeight = 34, left = 24;
    // One width for each of the seven columns. They add up to 754, so from the left edge at 24 the
    // table ends at x = 778, clear of the chart at 830.
    const int widths[] = {44, 150, 110, 110, 110, 110, 120};
    painter.setFont(font(14));
    // Row 0 holds the column letters, row 1 the header, rows 2 to 5 the figures, and the rest are
    // empty cells. Row 23 starts at y = 892 and is cut off by the picture's edge, as a sheet that
    // goes on below the window would be.
    for (int row = 0; row <= 24; ++row) {
        int x = left;
        for (int column = 0; column < 7; ++column) {
            const QRect cell(x, top + row * rowHeight, widths[column], rowHeight);
            const bool band = row == 0 || column == 0;
            painter.fillRect(cell, band ? QColor(232, 232, 236) : QColor(255, 255, 255));
            painter.setPen(QColor(214, 214, 218));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell);
            QString text;
            if (column == 0 && row > 0) text = QString::number(row);
            // Letters start one column in, since column 0 holds the row numbers: column 1 gives A
            // and column 6 gives F.
            if (row == 0 && column > 0) text = QString(QChar(u'A' + column - 1));
            if (row == 1 && column > 0) text = header[column];
            // The bounds keep the indexes inside the data: row 2, column 2 reads rows[0][1], which
            // is "42,180", and from row 6 on the text stays empty.
            if (row >= 2 && row < 2 + rows.size() && column > 0) text = rows[row - 2][column - 1];
            // The pen still has the grid's pale grey from the cell border, so it is set again for
            // the text.
            painter.setPen(row == 1 ? QColor(30, 30, 30) : QColor(60, 60, 66));
            painter.setFont(font(14, row == 1 ? QFont::DemiBold : QFont::Normal));
            // The 8-pixel inset keeps text off the grid lines. Figures and totals are aligned
            // right so that their digits line up, while the region names and the two top rows stay
            // left.
            painter.drawText(cell.adjusted(8, 0, -8, 0),
                             Qt::AlignVCenter | (column >= 2 && row >= 2 ? Qt::AlignRight : Qt::AlignLeft),
                             text);
            x += widths[column];
        }
    }
    // The chart beside the table.
    const QRectF chart(830, 130, 570, 420);
    painter.setPen(QColor(214, 214, 218));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(chart, 6, 6);
    painter.setPen(QColor(30, 30, 30));
    painter.setFont(font(18, QFont::DemiBold));
    painter.drawText(chart.adjusted(24, 18, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Revenue by quarter"));
    const QColor colours[] = {QColor(52, 120, 246), QColor(255, 149, 0), QColor(52, 199, 89),
                              QColor(175, 82, 222)};
    // The axis lies at y = 500, and a value of 65,000 would stand 280 pixels tall. The largest
    // figure, 62,115, gives about 268 pixels and ends near y = 232, below the chart's title.
    // Larger figures need a smaller scale.
    const double base = chart.bottom() - 50, scale = 280.0 / 65000.0;
    painter.setPen(QColor(200, 200, 204));
    painter.drawLine(QPointF(chart.left() + 40, base), QPointF(chart.right() - 24, base));
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Groups are 125 pixels apart and each takes four bars at a pitch of 24. The last group
        // starts at x = 1265 and its last bar ends at 1355, inside the axis line that runs to
        // 1376.
        const double groupLeft = chart.left() + 60 + quarter * 125;
        for (int region = 0; region < 4; ++region) {
            const double value = QString(rows[region][quarter + 1]).remove(u',').toDouble();
            painter.setPen(Qt::NoPen);
            painter.setBrush(colours[region]);
            // Screen y grows downwards, so the bar's top is the axis minus its height.
            painter.drawRoundedRect(QRectF(groupLeft + region * 24, base - value * scale, 18, value * scale),
                                    3, 3);
        }
        painter.setPen(QColor(90, 90, 96));
        painter.setFont(font(13));
        // The label is 96 pixels wide, the same as four bars with their gaps, which centres it
        // under the group.
        painter.drawText(QRectF(groupLeft, base + 8, 96, 20), Qt::AlignCenter, header[quarter + 2]);
    }
    return image;
}

// A photograph-like picture: a sky fading to the horizon, a low sun, hills.
QImage landscape() {
    // No separate fill is needed here, because the sky is painted over the whole rectangle first.
    QImage image(1600, 1067, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient ends at y = 700. Below that Qt repeats the last colour, and the hills cover
    // most of it.
    QLinearGradient sky(0, 0, 0, 700);
    sky.setColorAt(0, QColor(38, 70, 140));
    sky.setColorAt(0.6, QColor(236, 140, 96));
    sky.setColorAt(1, QColor(252, 206, 140));
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(QPointF(1080, 640), 140);
    sun.setColorAt(0, QColor(255, 244, 214));
    sun.setColorAt(0.45, QColor(255, 214, 150));
    // The last stop is fully transparent and is carried on beyond the radius, so filling the whole
    // picture with the sun leaves the sky around it unchanged.
    sun.setColorAt(1, QColor(255, 200, 140, 0));
    painter.fillRect(image.rect(), sun);
    const QColor hills[] = {QColor(120, 80, 110), QColor(84, 58, 92), QColor(48, 38, 64)};
    // Ridges are painted from back to front, each 120 pixels lower and darker than the one before,
    // so later ones overlap earlier ones.
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath ridge;
        const double horizon = 640 + layer * 120;
        ridge.moveTo(0, horizon);
        // Each step draws one hump 200 pixels wide. The layer number shifts the three-step pattern
        // of heights so the ridges do not run parallel: for layer 1 at x = 200 the control point
        // is at 760 - 90 + 2 * 50 = 770 and the hump ends at 790. The last step runs on to x =
        // 1800, past the right edge.
        for (int x = 0; x <= 1600; x += 200)
            ridge.quadTo(x + 100, horizon - 90 + ((x / 200 + layer) % 3) * 50, x + 200,
                         horizon + ((x / 200) % 2) * 30);
        // The two bottom corners close the ridge into a shape that fills everything below it.
        ridge.lineTo(1600, 1067);
        ridge.lineTo(0, 1067);
        ridge.closeSubpath();
        painter.fillPath(ridge, hills[layer]);
    }
    return image;
}

// What addPicture() needs to make an item of an image. The age is in seconds. A null `from` means
// that no source application is recorded. Callers fill it by position, so the order of the fields
// matters.
struct Picture {
    QImage image;
    double age = 0;
    ItemSource source = ItemSource::clipboard;
    std::optional<std::string> fileName;
    const char* from = nullptr;
    std::optional<std::string> recognizedText;
};

// An image stored as an import stores it (file, thumbnail, size on disk) and recorded.
ClipboardItem addPicture(PaletteFixture& f, const Picture& picture) {
    // The image is encoded in memory because the store takes the bytes of a file together with its
    // extension.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.image.save(&buffer, "PNG");
    const stashwell::ImageStore::SavedImage saved = f.images->store(png, QStringLiteral("png"));
    f.images->release(saved);
    ClipboardItem item;
    // The id is random and so differs from run to run; scenes must use the returned item to refer
    // to it.
    item.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    item.contentType = marrowdeck::ContentType::image;
    item.imageFile = saved.file.toStdString();
    // The thumbnail is optional in the store's result, and the item names one only if it is there.
    if (saved.thumbFile) item.thumbFile = saved.thumbFile->toStdString();
    item.imageWidth = saved.width;
    item.imageHeight = saved.height;
    item.byteSize = saved.byteSize;
    item.source = picture.source;
    item.originalFileName = picture.fileName;
    item.ocrText = picture.recognizedText;
    if (picture.from) {
        item.sourceBundleID = app(picture.from).desktopID.toStdString();
        item.sourceAppName = app(picture.from).name.toStdString();
    }
    // The hash is built from the stored file's name and not from the pixels, with a prefix in
    // front.
    item.contentHash = "i:" + saved.file.toStdString();
    // Both dates get the same value, so the picture counts as not used since it was copied.
    item.createdAt = item.lastUsedAt =
        stashwell::historyDate(f.clock.now().addMSecs(-qint64(picture.age * 1000)));
    return f.history().recordItem(item).item;
}

// A photograph copied from the browser, a message about it and, newest, a
// screenshot of a spreadsheet window; returns the photograph.
ClipboardItem someImages(PaletteFixture& f) {
    // The order of ages matters to the callers: the screenshot at three minutes is the newest,
    // which the detail and large preview scenes depend on, while the photograph at five hours has
    // to be selected by its id.
    startTheDay(f);
    const ClipboardItem photo = addPicture(
        f, {landscape(), 5 * hours, ItemSource::clipboard, std::nullopt, "firefox-esr", std::nullopt});
    copied(f, "Revenue grew in every region; West leads with 218,855.", 50 * minutes, "slack");
    // The screenshot has no source application. The folder it came from is its source, and its
    // file name and recognized text stand in the item instead.
    addPicture(
        f, {spreadsheetWindow(), 3 * minutes, ItemSource::screenshotFolder,
            std::string("LibreOffice Calc — Quarterly report"), nullptr,
            std::string("Revenue by quarter Region Q1 Q2 Q3 Q4 Total North 42,180 45,920 51,300 58,640")});
    return photo;
}

// Updates as the service words a build that must be updated.
struct BlockingUpdates final : stashwell::PaletteUpdates {
    // Blocked for good, with a check that does nothing, so the scene stays as it is without any
    // update service behind it.
    bool isBlocked() const override { return true; }
    void checkForUpdates() override {}
    QString message() const override { return stashwell::VersionGate::defaultMessage; }
};

// The contacts are recorded before the panel is shown, and the action then runs on the returned
// item. One line lacks a phone number, so the sample includes an uneven entry. The action is
// looked up by name and dereferenced at once, so the name must be one the library knows.
void contactsTransform(PaletteFixture& f) {
    startTheDay(f);
    const ClipboardItem contacts = copied(f,
                                          "Ada Lovelace <ada@analytical.example>, +44 20 7946 0000\n"
                                          "Grace Hopper <grace@cobol.example>\n"
                                          "Alan Turing <alan@bletchley.example>, +44 161 496 0000",
                                          40, "org.gnome.Evolution");
    quiet(f);
    f.model().transformPanel().run(*marrowdeck::LocalAction::fromRawValue("contactsToCSV"), contacts);
}

// Two folders with a few items filed in each.
marrowdeck::Folder someFolders(PaletteFixture& f) {
    // Does not set the clock: the caller must have done so, directly or through someTexts(), or
    // the ages of two and four days count from the wrong moment. Items are recorded first and then
    // filed by id. Work is returned for the scene that opens it.
    const marrowdeck::Folder work = f.addFolder("Work");
    const marrowdeck::Folder recipes = f.addFolder("Recipes");
    for (const auto& [text, from] :
         {std::pair{"ssh deploy@build-02.internal 'systemctl restart api'", "org.gnome.Terminal"},
          std::pair{"Q1 review: Thursday 14:30, room 4.12", "org.gnome.Evolution"},
          std::pair{"https://wiki.example.com/onboarding/checklist", "firefox-esr"}})
        f.history().setFolder(copied(f, text, 2 * 86400, from).id, work.id);
    for (const auto& text : {"Preheat the oven to 200 °C and bake for 25 minutes.",
                             "https://www.bbcgoodfood.com/recipes/collection/easy-dinner-recipes"})
        f.history().setFolder(copied(f, text, 4 * 86400, "firefox-esr").id, recipes.id);
    return work;
}

// Sets the clock itself and leaves showing the panel to the caller, so that more can be added
// first.
void savedItems(PaletteFixture& f) {
    startTheDay(f);
    f.addSaved(SavedKind::email, "maria.garcia@northwind-traders.com", "Work email");
    f.addSaved(SavedKind::link, "https://calendar.example.com/maria/30min", "Booking page");
    f.addSaved(SavedKind::snippet, "Kind regards,\nMaría García\nNorthwind Traders", "Sign-off");
}

// The Wednesday after a week of work, seen by a user whose last recap was
// the week before: counted actions over the last days, texts used again and
// again (three worth saving), a saved sign-off and two pinned items used
// most.
void aWeekOfWork(PaletteFixture& f) {
    using Event = stashwell::TimeSavedTracker::Event;
    // Replaces the usual day, so do not combine this with helpers that call startTheDay(), which
    // would move the clock back to March.
    f.clock.wallStart_ = QDateTime(QDate(2026, 12, 16), QTime(10, 24), Qt::UTC);
    f.prefs.set(stashwell::pref::hasCompletedOnboarding, true);
    storeValue(f.defaults, stashwell::stored::recapLastWeekSeen, std::optional<QString>("2026-12-07"));
    const struct {
        Event event;
        int count;
    } counted[] = {{Event::historyPaste, 46}, {Event::savedPaste, 9},  {Event::screenshot, 7},
                   {Event::smartAction, 3},   {Event::meetingJoin, 4}, {Event::screenshotText, 2}};
    for (const auto& [event, count] : counted)
        for (int i = 0; i < count; ++i) {
            // Spreads the actions over six days, each an hour before the present time: number 0
            // falls at 09:24 today, number 5 at 09:24 five days ago, and number 6 is today again.
            // The 46 pastes thus give eight on each of the four latest days and seven on the two
            // before.
            const QDateTime when = f.clock.now().addSecs(-qint64(i % 6) * 86400 - 3600);
            // The tracker takes a standard time point, so the Qt date is carried over through its
            // milliseconds since the epoch.
            f.timeSaved.record(event, std::chrono::system_clock::time_point(
                                          std::chrono::milliseconds(when.toMSecsSinceEpoch())));
        }
    f.addSaved(SavedKind::snippet, "Kind regards,\nMaría García\nNorthwind Traders", "Sign-off");
    // The same text as the sign-off saved just above, so the week has a heavily used text that is
    // already saved. The three after it, used 10, 8 and 6 times, are neither saved nor pinned.
    copied(f, "Kind regards,\nMaría García\nNorthwind Traders", 2 * hours, "org.gnome.Evolution", 15);
    copied(f, "Thanks! I'll review the pull request this afternoon.", 20 * minutes, "slack", 10);
    copied(f, "https://grafana.northwind.example/d/api-latency?orgId=1&from=now-24h", 3 * hours,
           "firefox-esr", 8);
    copied(f, "kubectl rollout status deployment/api -n staging", 26 * hours, "org.gnome.Terminal", 6);
    for (const auto& [text, from, uses] :
         {std::tuple{"git rebase -i HEAD~3", "org.gnome.Terminal", 11},
          std::tuple{"export STRIPE_API_KEY=sk_live_51HfQ2eKzXb8rT0aWqLm4Zp", "code", 7}})
        f.history().setPinned(copied(f, text, 5 * hours, from, uses).id, true);
    // Used only three times, less than the other texts of this week.
    copied(f, "Meeting moved to Thursday 14:30, same room.", 30 * hours, "slack", 3);
}

}  // namespace

// Each entry has a name, a function that prepares the fixture and, where needed, one that acts on
// the finished panel. The name is also what selects a state on the command line and what its
// picture files are called, so it must be unique and fit for a file name.
QList<PaletteState> paletteStates() {
    return {
        {"empty",
         [](PaletteFixture& f) {
             startTheDay(f);
             quiet(f);
         }},
        {"text-rows",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
         }},
        {"search",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             // Among these texts only the e-mail address contains this word, so the search has
             // something to find.
             f.model().search().setQuery("northwind");
         }},
        {"image-rows",
         [](PaletteFixture& f) {
             const ClipboardItem photo = someImages(f);
             quiet(f);
             f.model().search().setScope(PaletteScope::images);
             // Selected by id because the newest picture is the screenshot, not the photograph.
             f.model().search().select(PaletteRow::itemID(photo.id));
         }},
        {"toast-over-hints",
         [](PaletteFixture& f) {
             const ClipboardItem photo = someImages(f);
             quiet(f);
             f.model().status().setTargetApp(QStringLiteral("Mousepad"), QStringLiteral("org.xfce.mousepad"));
             f.model().search().select(PaletteRow::itemID(photo.id));
             f.model().status().showToast(
                 QStringLiteral("Blurred 3 spots. The blurred copy is on your clipboard"));
         }},
        {"folders",
         [](PaletteFixture& f) {
             startTheDay(f);
             someFolders(f);
             quiet(f);
             f.model().search().setScope(PaletteScope::folders);
         }},
        {"inside-folder",
         [](PaletteFixture& f) {
             someTexts(f);
             const marrowdeck::Folder work = someFolders(f);
             quiet(f);
             f.model().search().setScope(PaletteScope::folders);
             f.model().search().showFolder(work);
         }},
        {"saved",
         [](PaletteFixture& f) {
             savedItems(f);
             quiet(f);
             f.model().search().setScope(PaletteScope::saved);
         }},
        {"banner-accessibility",
         [](PaletteFixture& f) {
             someTexts(f);
             // quiet() is not used here, since it would grant the permission whose absence this
             // scene shows.
             f.desktop.trusted = false;
             f.show();
         }},
        {"banner-screenshot-setup",
         [](PaletteFixture& f) {
             someTexts(f);
             f.desktop.trusted = true;
             f.prefs.set(stashwell::pref::screenshotSetupDismissed, false);
             f.model().status().setScreenshotThumbnailOn(true);
             f.show();
         }},
        {"banner-recap",
         [](PaletteFixture& f) {
             aWeekOfWork(f);
             quiet(f);
         }},
        {"card-recap",
         [](PaletteFixture& f) {
             aWeekOfWork(f);
             quiet(f);
             f.model().recapState().open();
             // The first suggestion is taken without a check, so the week's data must yield at
             // least one. Changing the counts in aWeekOfWork() can break that.
             f.model().recapState().saveSuggestion(f.model().recapState().recap()->suggestions.front());
         }},
        {"empty-search",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             // None of the sample texts contains these words, so the list comes out empty.
             f.model().search().setQuery("invoice 2024");
         }},
        {"empty-screenshots",
         [](PaletteFixture& f) {
             startTheDay(f);
             quiet(f);
             f.model().search().setScope(PaletteScope::screenshots);
         }},
        {"empty-images",
         [](PaletteFixture& f) {
             startTheDay(f);
             quiet(f);
             f.model().search().setScope(PaletteScope::images);
         }},
        {"empty-saved",
         [](PaletteFixture& f) {
             startTheDay(f);
             quiet(f);
             f.model().search().setScope(PaletteScope::saved);
         }},
        {"card-actions",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().actionsCard().open();
         }},
        {"detail-code",
         [](PaletteFixture& f) {
             detailOf(f,
                      "for (const auto& row : rows) {\n    if (row.isItem()) count += 1;\n}\nreturn count;",
                      "code");
         }},
        {"detail-json",
         [](PaletteFixture& f) {
             detailOf(
                 f,
                 "{\"name\": \"stashwell\", \"version\": \"1.4.0\", \"tags\": [\"clipboard\", \"linux\"], "
                 "\"private\": true}",
                 "code");
         }},
        {"detail-link",
         [](PaletteFixture& f) {
             detailOf(f, "https://www.debian.org/releases/bookworm/releasenotes", "firefox-esr");
         }},
        {"detail-long-link",
         [](PaletteFixture& f) {
             detailOf(f,
                      "https://grafana.northwind.example/d/api-latency/api-latency-by-route?orgId=1&from="
                      "now-24h&to=now&var-service=checkout&var-region=eu-west-1&refresh=30s&viewPanel=12",
                      "firefox-esr");
         }},
        {"detail-colour", [](PaletteFixture& f) { detailOf(f, "#3B5BDB", "code"); }},
        {"detail-long-text",
         [](PaletteFixture& f) {
             std::string text;
             // Sixty numbered lines give the detail pane a text long enough to need scrolling or
             // cutting.
             for (int i = 1; i <= 60; ++i)
                 text += std::to_string(i) + ". Check the release notes for item " + std::to_string(i) +
                         " before the rollout on Thursday.\n";
             detailOf(f, text);
         }},
        {"detail-screenshot",
         [](PaletteFixture& f) {
             someImages(f);
             quiet(f);
         }},
        {"card-confirm",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().historyEdits().confirmDeleteSelected();
         }},
        {"card-rename",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             // The selection is dereferenced without a check, so items must be recorded and the
             // panel shown before this.
             f.model().historyEdits().beginRenameItem(*f.model().search().selectedItem());
         }},
        {"card-rename-multiline",
         [](PaletteFixture& f) {
             someTexts(f);
             // At 20 seconds this is newer than the other texts, so it is the one to be renamed.
             copied(f, "Kind regards,\nMaría García\nNorthwind Traders", 20, "org.gnome.Evolution");
             quiet(f);
             f.model().historyEdits().beginRenameItem(*f.model().search().selectedItem());
         }},
        {"card-save-picker",
         [](PaletteFixture& f) {
             someTexts(f);
             someFolders(f);
             quiet(f);
             f.model().savePicker().openForSelection();
         }},
        {"large-preview",
         [](PaletteFixture& f) {
             someImages(f);
             quiet(f);
             f.model().setOverlay(PaletteOverlay::preview);
         }},
        {"saved-form-email",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().savedItems().startNew(SavedKind::email);
         }},
        {"saved-form-link",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().savedItems().startNew(SavedKind::link);
         }},
        {"saved-form-credential",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().savedItems().startNew(SavedKind::credential);
         }},
        {"saved-form-snippet",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().savedItems().startNew(SavedKind::snippet);
         }},
        {"reminders-invitation",
         [](PaletteFixture& f) {
             startTheDay(f);
             quiet(f);
             f.model().search().setScope(PaletteScope::reminders);
         }},
        {"reminders-denied",
         [](PaletteFixture& f) {
             startTheDay(f);
             // Set before the panel is shown, so the scene starts out refused; the invitation
             // scene above leaves the fixture's own value.
             f.remindersStore.access = stashwell::RemindersStore::Authorization::denied;
             quiet(f);
             f.model().search().setScope(PaletteScope::reminders);
         }},
        {"reminders-list",
         [](PaletteFixture& f) {
             someReminders(f);
             f.grantReminders();
             quiet(f);
             f.model().search().setScope(PaletteScope::reminders);
         }},
        {"reminders-lists-menu",
         [](PaletteFixture& f) {
             someReminders(f);
             f.remindersStore.access = stashwell::RemindersStore::Authorization::granted;
             // The id "inbox" is the one someReminders() files under, so all four reminders belong
             // to the first list and the second has none.
             f.remindersStore.storedLists = {
                 {QStringLiteral("inbox"), QStringLiteral("Inbox"), std::nullopt},
                 {QStringLiteral("home"), QStringLiteral("Home"), std::nullopt}};
             // Started only once access, lists and reminders are in place.
             f.reminders.start();
             quiet(f);
             f.model().search().setScope(PaletteScope::reminders);
         },
         [](QWidget& panel) {
             // The menu can be opened only on a built panel, so this is the state's separate
             // second step. The button is found by its object name; if that is renamed, the
             // picture is made without the menu.
             auto* lists = panel.findChild<QToolButton*>(QStringLiteral("remindersListMenu"));
             // popup() returns at once, where exec() would wait for a choice that nobody makes.
             // The point is the button's lower left corner in screen coordinates.
             if (lists) lists->menu()->popup(lists->mapToGlobal(QPoint(0, lists->height())));
         }},
        {"saved-credential-detail",
         [](PaletteFixture& f) {
             savedItems(f);
             const marrowdeck::SavedItem router =
                 f.addSaved(SavedKind::credential, "", "Office router", std::string("admin"));
             // The secret is stored apart from the item, under the id that addSaved() returned, so
             // it has to come after it.
             f.setSecret(router.id, QStringLiteral("correct-horse-battery"));
             quiet(f);
             f.model().search().setScope(PaletteScope::saved);
             f.model().search().select(PaletteRow::savedID(router.id));
         }},
        {"transform-table", [](PaletteFixture& f) { contactsTransform(f); }},
        {"update-required",
         [](PaletteFixture& f) {
             // Static because the model is given only its address, which must stay valid after
             // this function has returned.
             static BlockingUpdates blocking;
             someTexts(f);
             quiet(f);
             f.model().setUpdates(&blocking);
         }},
        {"video",
         [](PaletteFixture& f) {
             startTheDay(f);
             quiet(f);
             f.model().showVideo();
         }},
        {"time-converter",
         [](PaletteFixture& f) {
             // The computer sits in Dublin, whose winter time is UTC's, so
             // the other states' times read as they did.
             qputenv("TZ", "Europe/Dublin");
             // Makes the C library read the changed variable. The setting holds for the whole
             // process, so states shown later run under it as well.
             tzset();
             startTheDay(f);
             someTexts(f);
             quiet(f);
             f.prefs.set(stashwell::pref::converterZones, QStringList{"America/New_York", "Asia/Tokyo"});
             // On the clock's date this is 15:00 in New York, 20:00 in Dublin and 05:00 the next
             // day in Tokyo, so the zones fall on two dates.
             f.model().search().setQuery("3pm est");
         }},
    };
}

}  // namespace screenshots
