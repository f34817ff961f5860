#include "platform/ModalState.h"
#include "platform/linux/QtDialogs.h"
#include "platform/linux/X11AccessibilityTrust.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace stashwell {
namespace {

// Acts on the modal dialog once it is up, from inside its event loop.
void whenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act = std::move(act)]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
            return;
        }
        whenModal(std::move(act));
    });
}

TEST(QtDialogsTest, AnAlertRunsModallyWithItsMessageAsTitle) {
    ModalState state;
    QtDialogs dialogs(state);
    QSignalSpy ended(&state, &ModalState::modalDidEnd);
    QString title, informative;
    bool flagged = false;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        title = box->windowTitle();
        informative = box->informativeText();
        flagged = state.isActive();
        box->accept();
    });
    dialogs.showAlert({"Stashwell couldn't open its history database.", "file is not a database"});
    EXPECT_EQ(title, "Stashwell couldn't open its history database.");
    EXPECT_EQ(informative, "file is not a database");
    EXPECT_TRUE(flagged);
    EXPECT_FALSE(state.isActive());
    EXPECT_EQ(ended.count(), 1);
}

// A notice returns at once and leaves its window up, not modal, until the
// user closes it; the program goes on meanwhile.
TEST(QtDialogsTest, ANoticeStaysUpWithoutHoldingTheProgram) {
    ModalState state;
    QtDialogs dialogs(state);
    dialogs.showNotice({"Stashwell couldn't read its settings.", "Permission denied"});
    QMessageBox* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) shown = box;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Stashwell couldn't read its settings.");
    EXPECT_EQ(shown->informativeText(), "Permission denied");
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(state.isActive());
    QPointer<QMessageBox> closed(shown);
    shown->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull()) << "a closed notice is gone";
}

TEST(QtDialogsTest, SaveDialogAnswersTheChosenPathOrNone) {
    ModalState modal;
    QtDialogs dialogs(modal);
    QTemporaryDir folder;
    const SaveFileRequest request{"contacts.csv", folder.path(), "CSV document", {"csv"}};
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->selectFile(folder.filePath("people.csv"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(dialogs.chooseSaveFile(request), folder.filePath("people.csv"));

    whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(dialogs.chooseSaveFile(request), std::nullopt);
}

// Without a folder of the caller's, both dialogs open in the person's home,
// never in the program's working folder.
TEST(QtDialogsTest, DialogsWithoutAFolderOpenInTheHomeFolder) {
    ModalState modal;
    QtDialogs dialogs(modal);
    QTemporaryDir elsewhere;
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const auto openedIn = [](QString& folder) {
        whenModal([&folder](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(dialog);
            folder = dialog->directory().absolutePath();
            dialog->reject();
        });
    };
    QString saveFolder, chosenFolder;
    openedIn(saveFolder);
    dialogs.chooseSaveFile({"contacts.csv", QString(), "CSV document", {"csv"}});
    openedIn(chosenFolder);
    dialogs.chooseFolder(QString());
    QDir::setCurrent(workingFolder);
    EXPECT_EQ(saveFolder, QDir(QDir::homePath()).absolutePath());
    EXPECT_EQ(chosenFolder, QDir(QDir::homePath()).absolutePath());
}

TEST(X11AccessibilityTrustTest, XvfbOffersWhatKeyWatchingAndSendingNeed) {
    X11AccessibilityTrust trust;
    EXPECT_TRUE(trust.isTrusted());
    EXPECT_TRUE(trust.requestTrust());
}

}  // namespace
}  // namespace stashwell
