#include "support/qt/PaletteFixture.h"

#include <QDir>
#include <QImage>

#include "MarrowdeckCore/Database/Connection.h"

namespace palettetest {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

PaletteKeyEvent key(const QString& written, KeyFocus focus, bool selection) {
    PaletteKeyEvent event;
    event.focus = focus;
    event.focusHasSelection = selection;
    QStringList names = written == u" " ? QStringList{written} : written.split(u'+');
    // "ctrl++" is Control with the plus key.
    if (written.endsWith(QStringLiteral("++"))) {
        names.removeLast();
        names.last() = QStringLiteral("+");
    }
    const QString name = names.takeLast();
    for (const QString& modifier : names) {
        if (modifier == u"ctrl") event.command = true;
        if (modifier == u"shift") event.shift = true;
        if (modifier == u"alt") event.option = true;
        if (modifier == u"repeat") event.isRepeat = true;
    }
    static const QHash<QString, PaletteKey> named{
        {QStringLiteral("return"), PaletteKey::returnKey},
        {QStringLiteral("tab"), PaletteKey::tab},
        {QStringLiteral("space"), PaletteKey::space},
        {QStringLiteral("delete"), PaletteKey::deleteKey},
        {QStringLiteral("escape"), PaletteKey::escape},
        {QStringLiteral("forwarddelete"), PaletteKey::forwardDelete},
        {QStringLiteral("left"), PaletteKey::left},
        {QStringLiteral("right"), PaletteKey::right},
        {QStringLiteral("down"), PaletteKey::down},
        {QStringLiteral("up"), PaletteKey::up},
    };
    if (const auto found = named.constFind(name); found != named.constEnd()) {
        event.key = *found;
        if (event.key == PaletteKey::space) event.chars = QStringLiteral(" ");
    } else if (name == u" ") {
        event.key = PaletteKey::space;
        event.chars = name;
    } else {
        event.chars = name.toLower();
    }
    return event;
}

std::string commandName(const PaletteCommand& command) {
    using namespace stashwell::command;
    return std::visit(Overloaded{
                          [](const Paste&) { return "paste"; },
                          [](const Copy&) { return "copy"; },
                          [](const PasteText&) { return "pasteText"; },
                          [](const CopyText&) { return "copyText"; },
                          [](const ExportCSV&) { return "exportCSV"; },
                          [](const PanelMoved&) { return "panelMoved"; },
                          [](const MarkupDone&) { return "markupDone"; },
                          [](const DownloadImage&) { return "downloadImage"; },
                          [](const SaveImageAs&) { return "saveImageAs"; },
                          [](const PutOnClipboard&) { return "putOnClipboard"; },
                          [](const Hide&) { return "hide"; },
                          [](const RequestAccessibility&) { return "requestAccessibility"; },
                          [](const EnableScreenshotImport&) { return "enableScreenshotImport"; },
                          [](const OpenScreenshotOptions&) { return "openScreenshotOptions"; },
                          [](const SetUpScreenshots&) { return "setUpScreenshots"; },
                          [](const ResetPanelPosition&) { return "resetPanelPosition"; },
                          [](const PickColor&) { return "pickColor"; },
                          [](const OpenURL&) { return "openURL"; },
                          [](const JoinMeeting&) { return "joinMeeting"; },
                          [](const OpenCalendarPage&) { return "openCalendarPage"; },
                          [](const Notify&) { return "notify"; },
                          [](const Quit&) { return "quit"; },
                      },
                      command);
}

PaletteFixture::PaletteFixture(CalendarService* calendarService, Keychain* secrets)
    : scheduler(std::make_shared<MainThreadScheduler>(clock)),
      repository(std::make_shared<marrowdeck::HistoryRepository>(
          std::make_shared<marrowdeck::HistoryDatabase>(), scheduler,
          [this] { return historyDate(clock.now()); })),
      images(std::make_unique<ImageStore>(tmp.path() + "/Images", recognizer, imageWork)),
      credentials(secrets ? *secrets : keychain),
      shownCalendar_(calendarService ? calendarService : &calendar) {
    model_ = std::make_unique<PaletteModel>(
        PaletteModel::Dependencies{repository, *images, prefs, clock, desktop, credentials, *shownCalendar_,
                                   reminders, timeSaved, telemetry, recognizer, imageWork});
    model_->setUpdates(&updates);
    QObject::connect(model_.get(), &PaletteModel::commandSent,
                     [this](const PaletteCommand& command) { commands.push_back(command); });
}

PaletteFixture::~PaletteFixture() { model_.reset(); }

ClipboardItem PaletteFixture::addText(const std::string& text, double age, const std::string& app) {
    const auto date = historyDate(clock.now()) - std::chrono::milliseconds(qint64(age * 1000));
    ClipboardItem item = ClipboardItem::textItem(text, app.empty() ? std::nullopt : std::optional(app),
                                                 app.empty() ? std::nullopt : std::optional(app), date);
    return repository->recordItem(item).item;
}

ClipboardItem PaletteFixture::addImage(const std::string& id, std::optional<std::string> ocrText,
                                       marrowdeck::ItemSource source) {
    QDir().mkpath(images->directory());
    const std::string file = id + ".png";
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(images->pathOf(QString::fromStdString(file)), "PNG");
    ClipboardItem item;
    item.id = id;
    item.contentType = marrowdeck::ContentType::image;
    item.imageFile = file;
    item.imageWidth = 8;
    item.imageHeight = 6;
    item.ocrText = std::move(ocrText);
    item.source = source;
    item.contentHash = "i:" + id;
    item.createdAt = item.lastUsedAt = historyDate(clock.now());
    return repository->recordItem(item).item;
}

marrowdeck::Folder PaletteFixture::addFolder(const std::string& name) {
    return repository->createFolder(name);
}

marrowdeck::SavedItem PaletteFixture::addSaved(marrowdeck::SavedKind kind, const std::string& value,
                                               const std::string& title,
                                               const std::optional<std::string>& username) {
    static int serial = 0;
    return repository->addSavedItem(marrowdeck::SavedItem("saved-" + std::to_string(++serial), kind, title,
                                                          value, username, historyDate(clock.now()),
                                                          std::nullopt, 0));
}

void PaletteFixture::failWrites(const std::string& table, const std::string& operation) {
    repository->database()->writer().write([&](const marrowdeck::Connection& connection) {
        connection.execute("CREATE TRIGGER fail_" + operation + "_" + table + " BEFORE " + operation +
                           " ON " + table + " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    });
}

void PaletteFixture::show(std::optional<RunningApplication> front) {
    model().setPresented(true);
    model().willShow(front);
}

QStringList PaletteFixture::rowIDs() const {
    QStringList ids;
    for (const PaletteRow& row : model_->search().rows()) ids.append(row.id());
    return ids;
}

QStringList PaletteFixture::commandNames() const {
    QStringList names;
    for (const PaletteCommand& command : commands) names.append(QString::fromStdString(commandName(command)));
    return names;
}

}  // namespace palettetest
