/*
 * Leads the user from a damaged history file to a repaired one, by two ways in. At start the
 * caller passes the failed open's error to offerAtStart and, on a yes, calls repair. In use, watch
 * hooks the pool, whose reports are moved through the clock to foundInUse, and a yes there only
 * emits repairRequested. Both ways set found_, which keeps the question from being asked again by
 * a later report.
 */
#include "app/DamagedHistory.h"

#include <QFile>
#include <QFileInfo>

#include "MarrowdeckCore/Database/DatabasePool.h"
#include "MarrowdeckCore/History/HistoryFileError.h"
#include "MarrowdeckCore/History/HistorySalvage.h"
#include "app/HistoryOpenFailure.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace stashwell {

namespace {

// The singular is used for exactly 1, so zero reads "0 items".
QString count(std::int64_t n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

QString carriedOver(const marrowdeck::SalvageResult& result) {
    QString text = QStringLiteral("It holds %1, %2 and %3 from the damaged one.")
                       .arg(count(result.items, "item", "items"), count(result.folders, "folder", "folders"),
                            count(result.savedItems, "saved item", "saved items"));
    if (result.everyItemCarried) return text;
    // With 120 items held and 117 carried over, this adds " 3 items of the 120 it held could not
    // be read."
    if (const std::optional<std::int64_t> held = result.itemsInDamagedFile) {
        return text + QStringLiteral(" %1 of the %2 it held could not be read.")
                          .arg(count(*held - result.items, "item", "items"))
                          .arg(*held);
    }
    return text + QStringLiteral(" Some of its items may not have been read.");
}

}  // namespace

DamagedHistory::DamagedHistory(Dialogs& dialogs, Clock& clock, QString file, QObject* parent)
    : QObject(parent), dialogs_(dialogs), clock_(clock), file_(std::move(file)) {}

bool DamagedHistory::isDamage(const std::exception& error) {
    const auto* database = dynamic_cast<const marrowdeck::DatabaseError*>(&error);
    // A file that is some other program's database is refused by name, not
    // repaired.
    return database && database->meansDamagedFile() &&
           !dynamic_cast<const marrowdeck::HistoryFileError*>(&error);
}

bool DamagedHistory::offerAtStart(const std::exception& error) {
    // Set before asking, so that damage reported later through watch is dropped whatever the
    // answer is.
    found_ = true;
    logError(logApp, QStringLiteral("the history file is damaged: ") + QString::fromUtf8(error.what()));
    return dialogs_.confirm({message, startDetail, repairTitle});
}

bool DamagedHistory::repair() {
    // The name goes through Qt's file name encoding in both directions, here and for keptAs below,
    // so that a name outside ASCII still means the same file.
    const std::filesystem::path file(QFile::encodeName(file_).toStdString());
    marrowdeck::SalvageResult result;
    try {
        result = marrowdeck::salvageHistory(file);
    } catch (const std::exception& error) {
        const QString reason = QString::fromUtf8(error.what());
        logError(logApp, QStringLiteral("couldn't repair the history: ") + reason);
        // Told as a failed open tells it: a full disk in the user's words.
        dialogs_.showAlert({repairFailedMessage,
                            HistoryOpenFailure::detail(
                                error, HistoryOpenFailure::bytesFree(QFileInfo(file_).absolutePath()))});
        return false;
    }
    const QString keptAs = QFile::decodeName(QByteArray::fromStdString(result.keptAs.string()));
    log(logApp, QStringLiteral("repaired the history: kept the damaged file as %1; carried %2 items (of %3), "
                               "%4 folders, %5 saved items")
                    .arg(keptAs)
                    .arg(result.items)
                    .arg(result.itemsInDamagedFile ? QString::number(*result.itemsInDamagedFile)
                                                   : QStringLiteral("an unknown number"))
                    .arg(result.folders)
                    .arg(result.savedItems));
    // With no kept path the whole sentence is left out, rather than shown with a gap.
    const QString kept = keptAs.isEmpty() ? QString() : QStringLiteral(" ") + keptDetail.arg(keptAs);
    dialogs_.showAlert({repairedMessage, carriedOver(result) + kept});
    return true;
}

void DamagedHistory::watch(marrowdeck::DatabasePool& pool) {
    // The handler may run on the pool's thread, so it touches no member: it reaches the clock by
    // its own reference and copies the error's text, since the error may be gone when the task
    // runs. The task then checks alive_ before using this, which holds as long as the object is
    // destroyed on the thread that runs the task. The clock must outlive the handler.
    pool.setDamageHandler(
        [alive = std::weak_ptr<char>(alive_), this, &clock = clock_](const marrowdeck::DatabaseError& error) {
            clock.dispatch([alive, this, reason = QString::fromUtf8(error.what())] {
                if (alive.lock()) foundInUse(reason);
            });
        });
}

void DamagedHistory::foundInUse(const QString& reason) {
    if (found_) return;
    // Set before the dialog opens, because reports already queued can arrive while it is up. A
    // refusal leaves it set, so the user is not asked twice.
    found_ = true;
    logError(logApp, QStringLiteral("the history file is damaged; nothing more is written to it: ") + reason);
    if (dialogs_.confirm({message, inUseDetail, repairTitle})) emit repairRequested();
}

}  // namespace stashwell
