#pragma once
// Saves what the palette asks to keep as files: an image into the desktop's
// download folder (XDG_DOWNLOAD_DIR, made when missing) under a free name,
// an image through a save dialog, CSV text through a save dialog. Dialogs
// open only once the palette has gone. Every write is checked; a failure is
// reported the way each flow reports it (a toast saying why, or the alert
// sound) and leaves no partial file. Main thread only.
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "platform/Result.h"

namespace stashwell {

class Application;
class CaptureCoordinator;
class Dialogs;
class ImageStore;
class NoticeSink;
class PanelVisibility;
class PasteService;

class ExportController : public QObject {
    Q_OBJECT

public:
    static constexpr int maxBaseNameLength = 120;

    struct Dependencies {
        Application& application;
        Dialogs& dialogs;
        PasteService& pasteService;
        ImageStore& images;
        CaptureCoordinator& capture;
        PanelVisibility& panel;
        NoticeSink& notices;
    };

    explicit ExportController(Dependencies dependencies, QObject* parent = nullptr);

    // The palette's commands.
    void downloadImage(const marrowdeck::ClipboardItem& item);
    void saveImageAs(const marrowdeck::ClipboardItem& item);
    void exportCSV(const QString& text, const QString& suggestedName);

    // Writes the item's image into the folder under a free name, making the
    // folder when it is missing; the file's path, or why it failed in words
    // the person can read.
    Result<QString> saveImage(const marrowdeck::ClipboardItem& item, const QString& folder);
    // The base name and extension a saved image gets.
    std::pair<QString, QString> imageFileName(const marrowdeck::ClipboardItem& item) const;

private:
    void runSaveImageDialog(const marrowdeck::ClipboardItem& item);
    void runSaveTextDialog(const QString& text, const QString& suggestedName);

    Dependencies d_;
};

}  // namespace stashwell
