#pragma once
// Alerts and save dialogs. Every call but showNotice runs modally and holds
// ModalState::Run for its duration, so the palette panel knows a dialog of
// ours has the focus and takes it back afterwards.
#include <QString>
#include <QStringList>

#include <optional>

namespace stashwell {

struct AlertRequest {
    QString message;          // the bold first line
    QString informativeText;  // the explanation below it; may be empty
    bool operator==(const AlertRequest&) const = default;
};

// A question with a destructive answer ("Delete Everything") and Cancel,
// Cancel being the safe default.
struct ConfirmAlert {
    QString message;
    QString informativeText;
    QString confirmTitle;
    bool operator==(const ConfirmAlert&) const = default;
};

struct SaveFileRequest {
    QString suggestedName;     // file name shown in the name field
    QString directory;         // folder the dialog opens in; empty for the default
    QString typeDescription;   // for example "CSV document"; empty allows any type
    QStringList typeSuffixes;  // allowed extensions without the dot ("csv")
    bool canCreateFolders = true;
    bool operator==(const SaveFileRequest&) const = default;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows an alert with one OK button and returns when it is dismissed.
    virtual void showAlert(const AlertRequest& alert) = 0;
    // Shows the same window without waiting for it: returns at once, and the
    // window stays until the user closes it. For what must be told while
    // the program goes on working, such as a problem found at start-up.
    virtual void showNotice(const AlertRequest& notice) = 0;
    // Lets the user pick where to save; the chosen absolute path, or none
    // when the dialog was cancelled.
    virtual std::optional<QString> chooseSaveFile(const SaveFileRequest& request) = 0;
    // True when the user chose the confirming answer.
    virtual bool confirm(const ConfirmAlert& request) = 0;
    // Lets the user pick a folder, starting in `startFolder`; the chosen
    // absolute path, or none when the dialog was cancelled.
    virtual std::optional<QString> chooseFolder(const QString& startFolder) = 0;
};

}  // namespace stashwell
