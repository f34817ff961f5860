/*
 * Builds each dialog on the spot from its request and translates the outcome into a bool or an
 * optional path. Every method but showNotice() blocks in exec() and keeps a ModalState::Run on
 * modal_ for that time; showNotice() returns at once and leaves its box to free itself. All
 * dialogs are parentless, so each one is given the stay-on-top flag.
 */
#include "platform/linux/QtDialogs.h"

#include "platform/ModalState.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace stashwell {

namespace {

void fill(QMessageBox& box, const AlertRequest& alert) {
    box.setIcon(QMessageBox::Warning);
    // The message doubles as the window title: window lists and assistive
    // tools show the title, not the text inside.
    box.setWindowTitle(alert.message);
    box.setText(alert.message);
    box.setInformativeText(alert.informativeText);
    box.setStandardButtons(QMessageBox::Ok);
    // Without a parent window the alert must still come to the front.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace

void QtDialogs::showAlert(const AlertRequest& alert) {
    // Declared before the box, so it is destroyed after it and spans the whole of exec().
    ModalState::Run run(modal_);
    QMessageBox box;
    fill(box, alert);
    box.exec();
}

void QtDialogs::showNotice(const AlertRequest& notice) {
    // On the heap because it outlives this call; WA_DeleteOnClose frees it when the person closes
    // it. No ModalState::Run is taken, as nothing blocks here.
    auto* box = new QMessageBox;
    fill(*box, notice);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

std::optional<QString> QtDialogs::chooseSaveFile(const SaveFileRequest& request) {
    ModalState::Run run(modal_);
    QFileDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Save"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Qt's ReadOnly option takes away the dialog's means to create folders; it does not stop the
    // person from choosing a file name to save to.
    if (!request.canCreateFolders) dialog.setOption(QFileDialog::ReadOnly);
    // Without a folder of its own the dialog would open in the program's
    // working folder, which the person never chose: their home instead.
    dialog.setDirectory(request.directory.isEmpty() ? QDir::homePath() : request.directory);
    if (!request.typeSuffixes.isEmpty()) {
        QStringList patterns;
        for (const QString& suffix : request.typeSuffixes) patterns.append(QStringLiteral("*.") + suffix);
        // Suffixes come without a dot: "png" and "jpg" with the description "Images" give the
        // filter "Images (*.png *.jpg)". The first suffix is also the one added to a name typed
        // without any.
        dialog.setNameFilter(
            QStringLiteral("%1 (%2)").arg(request.typeDescription, patterns.join(QLatin1Char(' '))));
        dialog.setDefaultSuffix(request.typeSuffixes.front());
    }
    dialog.selectFile(request.suggestedName);
    // Cancelling and accepting without a file look the same to the caller: no value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::cleanPath(dialog.selectedFiles().front());
}

bool QtDialogs::confirm(const ConfirmAlert& request) {
    ModalState::Run run(modal_);
    QMessageBox box(QMessageBox::Critical, request.message, request.message);
    box.setInformativeText(request.informativeText);
    QPushButton* confirmButton = box.addButton(request.confirmTitle, QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Return and Escape both lead to Cancel, and so does closing the window, so the destructive
    // action needs a deliberate choice of its button. Only that button yields true.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return box.clickedButton() == confirmButton;
}

std::optional<QString> QtDialogs::chooseFolder(const QString& startFolder) {
    ModalState::Run run(modal_);
    QFileDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Choose a Folder"));
    dialog.setFileMode(QFileDialog::Directory);
    // Files are left out of the listing, as only a folder can be the answer.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setDirectory(startFolder.isEmpty() ? QDir::homePath() : startFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::cleanPath(dialog.selectedFiles().front());
}

}  // namespace stashwell
