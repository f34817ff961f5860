/*
 * Covers the saving of images and CSV text to files, for the most part by sending commands to a
 * launched shell whose dialogs are fakes with prepared answers. A direct download writes at once
 * and reports by toast, while the flows that ask for a place first hide the palette and open the
 * dialog later, so their tests must let the shell settle before looking. The failure tests take
 * away the image, the folder or the room on disk. The last test and the one on file names use the
 * controller without a shell.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "ControllerRig.h"
#include "ShellFixture.h"
#include "app/ExportController.h"
#include "services/CaptureCoordinator.h"
#include "support/FileSizeLimit.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

struct Shell : ShellFixture {
    Shell() {
        // EXPECT is used because a failing ASSERT returns from the function, which a constructor
        // does not allow. The palette is shown so that the exports have something to hide.
        EXPECT_TRUE(launch());
        panel().show();
    }
    // The CSV export, once the palette has gone.
    void exportText(const QString& text, const QString& name) {
        send(command::ExportCSV{text, name});
        // The dialog comes up only after the palette has hidden, so the command alone has no
        // result yet.
        settle(0.1);
    }
    QString downloads() const {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // The tests delete this folder with all its content, so a path outside the temporary
        // folder has to show up as a failure.
        EXPECT_TRUE(folder.startsWith(QDir::tempPath()));  // the test's own home, never the user's
        return folder;
    }
};

// Hidden files count too, so that a partly written file under a dot name would be noticed.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

}  // namespace

TEST(ExportControllerTest, ImageFileNames) {
    testsupport::ControllerRig rig;
    const auto exports = rig.makeExports();
    struct Case {
        std::optional<std::string> original;
        marrowdeck::ItemSource source;
        QString base;
    };
    // A colon becomes a dot and a slash a hyphen. A name of only dots and spaces counts as no
    // name, and the fallback is "Screenshot" for the screenshot folder and "Image" for the other
    // sources here. Long names are cut, from 130 characters to 120.
    const Case cases[] = {
        {std::string("Shot 10:30/a.png"), marrowdeck::ItemSource::clipboard, "Shot 10.30-a.png"},
        {std::string(" . . "), marrowdeck::ItemSource::clipboard, "Image"},
        {std::nullopt, marrowdeck::ItemSource::screenshotFolder, "Screenshot"},
        {std::nullopt, marrowdeck::ItemSource::download, "Image"},
        {std::string(130, 'x'), marrowdeck::ItemSource::clipboard, QString(120, 'x')},
    };
    for (const Case& c : cases) {
        marrowdeck::ClipboardItem item;
        item.id = "n";
        item.contentType = marrowdeck::ContentType::image;
        item.imageFile = "a.JPG";
        item.source = c.source;
        item.originalFileName = c.original;
        const auto [base, ext] = exports->imageFileName(item);
        EXPECT_EQ(base, c.base);
        // The extension comes from the stored image file, in lower case, and not from the original
        // name: the first case keeps ".png" in its base and still gets "jpg".
        EXPECT_EQ(ext, "jpg");
    }
}

TEST(ExportControllerTest, DownloadImageNeverOverwrites) {
    Shell f;
    auto item = f.imageItem("d");
    item.originalFileName = "Shot";
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    ASSERT_TRUE(downloads.startsWith(QDir::tempPath()));  // the test's own home, never the user's
    // Starts from an empty folder, as an old "Shot.png" would shift the numbering checked below.
    QDir(downloads).removeRecursively();
    QDir().mkpath(downloads);
    // The same item is saved three times. The first gets the plain name, and the number starts at
    // 2 for the second.
    for (const QString name : {"Shot.png", "Shot 2.png", "Shot 3.png"}) {
        f.send(command::DownloadImage{item});
        EXPECT_EQ(f.model().status().toast(), QString("Saved to Downloads as “%1”").arg(name));
        EXPECT_TRUE(QFileInfo::exists(downloads + "/" + name));
        // The name under which the file was really saved is recorded, number included, and not the
        // one first wanted.
        EXPECT_TRUE(f.delegate->capture()->ownDownloads().contains(name));
    }
    EXPECT_TRUE(f.panel().isVisible());

    // Removes the source image while the item still names it, so the reading fails and not the
    // saving.
    QFile::remove(f.imagesFolder() + "/img.png");
    f.send(command::DownloadImage{item});
    EXPECT_EQ(f.model().status().toast(),
              QString("Couldn't save the image to Downloads: the image's file can't be read"));
    EXPECT_EQ(f.model().status().toastKind(), ToastKind::failure);
    QDir(downloads).removeRecursively();
}

// The desktop's download folder is the one user-dirs.dirs names, as the
// file manager has it; a missing one is made, and where saving still fails
// the toast says why.
TEST(ExportControllerTest, SavingToDownloadsUsesTheDesktopsFolderAndSaysWhyItFailed) {
    const QString home = QDir::homePath();
    ASSERT_TRUE(home.startsWith(QDir::tempPath()));  // the test's own home, never the user's
    // An empty XDG_CONFIG_HOME counts as unset, as the XDG base directory rules have it, and the
    // default below the home folder is used.
    const QString configHome = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")
                                   ? home + "/.config"
                                   : qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(QDir().mkpath(configHome));
    const QString userDirs = configHome + "/user-dirs.dirs";
    {
        // A folder can't be made below a plain file, whatever rights the user has. This gives the
        // third case its "Not a directory" even when the tests run as root.
        QFile plain(home + "/plain-file");
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* name;
        QString line;    // XDG_DOWNLOAD_DIR's value; empty: no user-dirs.dirs
        QString folder;  // where the image lands; empty when it can't
        QString toast;
    } cases[] = {
        {"no Downloads folder yet", "", home + "/Downloads", "Saved to Downloads as “Shot.png”"},
        {"the desktop's own folder", "$HOME/Fetched files", home + "/Fetched files",
         "Saved to Fetched files as “Shot.png”"},
        {"a folder that can't be made", "$HOME/plain-file/Downloads", "",
         "Couldn't save the image to Downloads: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the settings file and without either folder, so a success also
        // shows that the missing folder was made.
        QFile::remove(userDirs);
        if (!c.line.isEmpty()) {
            QFile file(userDirs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"" + c.line.toUtf8() + "\"\n");
        }
        QDir(home + "/Downloads").removeRecursively();
        QDir(home + "/Fetched files").removeRecursively();
        // A new shell for each case, launched after the settings file is in place.
        Shell f;
        auto item = f.imageItem("d");
        item.originalFileName = "Shot";
        f.send(command::DownloadImage{item});
        EXPECT_EQ(f.model().status().toast(), c.toast);
        if (!c.folder.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(c.folder + "/Shot.png"));
        }
    }
    // The home folder is shared with the other tests of this process, which would otherwise save
    // to the folder named by the last case.
    QFile::remove(userDirs);
    QFile::remove(home + "/plain-file");
    QDir(home + "/Downloads").removeRecursively();
    QDir(home + "/Fetched files").removeRecursively();
}

TEST(ExportControllerTest, SaveImageAsAsksWhereOnlyAfterThePaletteIsGone) {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const struct {
        bool readable;
        bool chosen;
        bool written;
        int beeps;
    } cases[] = {
        {true, true, true, 0},
        {true, false, false, 0},  // cancelled: nothing, quietly
        {false, true, false, 1},  // the image is gone: a beep and no dialog
    };
    for (const auto& c : cases) {
        Shell f;
        auto item = f.imageItem("s");
        item.originalFileName = "Shot";
        if (!c.readable) QFile::remove(f.imagesFolder() + "/img.png");
        const QString target = f.tmp.path() + "/chosen.png";
        // With no answer set, the fake dialog acts as if the user had cancelled.
        if (c.chosen) f.fake.dialogs->saveAnswer = target;
        f.send(command::SaveImageAs{item});
        // Checked before the shell has settled: the command itself must not open the dialog, as
        // the palette could still be on the screen.
        EXPECT_TRUE(f.fake.dialogs->saveRequests.empty());
        f.settle(0.1);
        EXPECT_EQ(f.log.count("[panel] hide reason=save image"), 1);
        // The beep is the only sign of failure in this flow, because the palette that would show a
        // toast is already hidden.
        EXPECT_EQ(f.fake.application->beepCount, c.beeps);
        EXPECT_EQ(QFileInfo::exists(target), c.written);
        if (!c.readable) {
            EXPECT_TRUE(f.fake.dialogs->saveRequests.empty());
            continue;
        }
        ASSERT_EQ(f.fake.dialogs->saveRequests.size(), 1u);
        EXPECT_EQ(f.fake.dialogs->saveRequests[0].suggestedName, "Shot.png");
        // The dialog starts in the download folder, though the user is free to choose another
        // place, as this test does.
        EXPECT_EQ(f.fake.dialogs->saveRequests[0].directory, downloads);
        // The recorded name is the one the user chose, not the suggested "Shot.png", and nothing
        // is recorded after a cancel.
        EXPECT_EQ(f.delegate->capture()->ownDownloads().contains("chosen.png"), c.chosen);
    }
}

TEST(ExportControllerTest, ExportOpensTheSavePanelOnlyAfterThePaletteIsGone) {
    Shell f;
    f.send(command::ExportCSV{"a,b", "contacts.csv"});
    EXPECT_TRUE(f.fake.dialogs->saveRequests.empty());
    f.settle(0.1);
    EXPECT_EQ(f.fake.dialogs->saveRequests.size(), 1u);
}

TEST(ExportControllerTest, SavingTextWritesTheChosenFileOrBeeps) {
    Shell f;
    // No answer means a cancelled dialog, which must pass without a beep.
    f.fake.dialogs->saveAnswer.reset();
    f.exportText("a,b\n", "contacts.csv");
    EXPECT_EQ(f.fake.application->beepCount, 0);
    ASSERT_EQ(f.fake.dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(f.fake.dialogs->saveRequests[0].suggestedName, "contacts.csv");
    EXPECT_EQ(f.fake.dialogs->saveRequests[0].typeSuffixes, QStringList{"csv"});

    f.fake.dialogs->saveAnswer = f.tmp.path() + "/out.csv";
    f.exportText("a,b\n", "contacts.csv");
    QFile written(f.tmp.path() + "/out.csv");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "a,b\n");

    // A missing folder in a chosen path is not created, unlike the download folder, so this write
    // fails and beeps.
    f.fake.dialogs->saveAnswer = f.tmp.path() + "/missing/folder/out.csv";
    f.exportText("x", "x.csv");
    EXPECT_EQ(f.fake.application->beepCount, 1);
}

TEST(ExportControllerTest, AFullDiskIsReportedAndLeavesNoPartOfAFile) {
    // Every save flow under a file-size limit, as a full disk or quota does:
    // the failure is reported the way the flow reports it, and nothing is left.
    Shell f;
    auto item = f.imageItem("big");
    item.originalFileName = "Shot";
    const QString downloads = f.downloads();
    QDir(downloads).removeRecursively();
    QDir().mkpath(downloads);
    const QString chosen = f.tmp.path() + "/chosen";
    QDir().mkpath(chosen);
    {
        // No file may grow beyond 16 bytes while this object lives. The block ends the limit
        // before the results are checked and the folder is removed.
        testsupport::FileSizeLimit limit(16);
        f.send(command::DownloadImage{item});
        EXPECT_EQ(f.model().status().toast(),
                  QString("Couldn't save the image to Downloads: File too large"));

        f.fake.dialogs->saveAnswer = chosen + "/image.png";
        f.send(command::SaveImageAs{item});
        f.settle(0.1);
        // Saving the image has hidden the palette, so it is shown again for the export to start as
        // it does for a user.
        f.panel().show();
        f.fake.dialogs->saveAnswer = chosen + "/people.csv";
        f.exportText(QString(100, 'x'), "people.csv");
    }
    // One beep for the image saved by dialog and one for the CSV file; the direct download has
    // reported its failure by toast.
    EXPECT_EQ(f.fake.application->beepCount, 2);
    EXPECT_TRUE(filesIn(downloads).isEmpty());
    EXPECT_TRUE(filesIn(chosen).isEmpty());
    // The two image flows each log a warning with this text; the CSV export does not.
    EXPECT_EQ(f.log.lines().filter("[images] warning: couldn't save image").size(), 2);
    QDir(downloads).removeRecursively();
}

TEST(ExportControllerTest, AFailedSaveOverAnExistingFileKeepsIt) {
    Shell f;
    const QString target = f.tmp.path() + "/people.csv";
    {
        QFile existing(target);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("kept");
    }
    f.fake.dialogs->saveAnswer = target;
    {
        testsupport::FileSizeLimit limit(16);
        // The 100 characters exceed the limit of 16 bytes, so the write fails partway. The old
        // content can survive only if the target is not emptied before the new content is
        // complete.
        f.exportText(QString(100, 'x'), "people.csv");
    }
    EXPECT_EQ(f.fake.application->beepCount, 1);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    // Only the target itself may match; a partly written file named after it would make the count
    // two.
    EXPECT_EQ(filesIn(f.tmp.path()).filter("people").size(), 1);
}

// The controller alone, with fakes of the palette's notices and panel.
TEST(ExportControllerAloneTest, DialogsWaitForThePanelAndFailuresAreNotices) {
    testsupport::ControllerRig rig;
    auto exports = rig.makeExports();
    rig.panel.visible = true;
    exports->exportCSV("a,b\n", "contacts.csv");
    EXPECT_EQ(rig.panel.hides, QStringList{"export"});
    // There is no wait here, unlike in the tests with the shell: the rig's fake panel lets the
    // dialog follow within the call.
    ASSERT_EQ(rig.fake.dialogs->saveRequests.size(), 1u);  // asked once the panel had gone

    // The item's image file does not exist, so the download fails, and the text goes to the
    // notices that the rig collects.
    const marrowdeck::ClipboardItem missing = testsupport::ControllerRig::missingImage();
    exports->downloadImage(missing);
    EXPECT_EQ(rig.notices.shown,
              QStringList{"Couldn't save the image to Downloads: the image's file can't be read"});
}
