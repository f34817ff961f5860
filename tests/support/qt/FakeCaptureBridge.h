#pragma once
// The capture services as the shell sees them, recorded for tests: what the
// shell started and called, with images served from files the test made.
#include <QHash>
#include <QStringList>

#include "app/CaptureBridge.h"

namespace testsupport {

class FakeCaptureBridge final : public stashwell::CaptureBridge {
public:
    void launch(std::shared_ptr<marrowdeck::HistoryRepository>, stashwell::Preferences&, const QString& folder) override {
        calls << "launch";
        imagesFolder = folder;
    }
    void startMonitor() override { calls << "startMonitor"; }
    void markInternalWrite() override { ++internalWrites; }
    void setCallbacks(Callbacks c) override { callbacks = std::move(c); }
    void startScreenshotWatcher() override { calls << "startScreenshotWatcher"; }
    std::optional<QString> screenshotWatcherError() const override { return watcherError; }
    void startDownloadWatcher() override { calls << "startDownloadWatcher"; }
    void startRetention() override { calls << "startRetention"; }
    void saveMarkedUp(const QByteArray& png, const std::optional<ClipboardItem>&) override { markedUp << png; }
    void noteOwnDownload(const QString& path) override { ownDownloads << path; }

    std::optional<QString> imagePath(const ClipboardItem& item) const override {
        const QString id = QString::fromStdString(item.id);
        if (blurred.contains(id)) return blurred.value(id);
        return originalImagePath(item);
    }
    std::optional<QString> originalImagePath(const ClipboardItem& item) const override {
        if (!item.imageFile) return std::nullopt;
        return imagesFolder + '/' + QString::fromStdString(*item.imageFile);
    }
    bool hasBlurredCopy(const ClipboardItem& item) const override {
        return blurred.contains(QString::fromStdString(item.id));
    }
    QString fileExtension(const ClipboardItem& item) const override {
        if (!item.imageFile || hasBlurredCopy(item)) return "png";
        const QString name = QString::fromStdString(*item.imageFile);
        const int dot = name.lastIndexOf('.');
        return dot < 0 ? QString("png") : name.mid(dot + 1).toLower();
    }
    void deleteFiles(const QStringList& names) override { deleted << names; }
    void recognizeText(const QString& path, std::function<void(std::optional<QString>)> done) override {
        recognized << path;
        if (holdRecognition)
            pendingRecognition = [done, text = recognizedText] { done(text); };
        else
            done(recognizedText);
    }

    void setSilencerEnabled(bool enabled) override { silencerEnabled = enabled; }
    void silencerBegin() override { calls << "silencerBegin"; }
    void silencerScreenshotEnded() override { calls << "silencerScreenshotEnded"; }
    void silencerRestore() override { calls << "silencerRestore"; }
    bool silencerMigrate() override { return migrateRepairs; }
    void namerSnapshot() override { calls << "namerSnapshot"; }
    std::optional<QString> namerName(const QDateTime&) override { return QString("Terminal — build"); }
    void landingBegin() override { calls << "landingBegin"; }
    void landingWait(double timeout, std::function<void()> continuation) override {
        waits << timeout;
        waiting = std::move(continuation);
    }
    void landingFinish() override {
        calls << "landingFinish";
        if (auto c = std::exchange(waiting, {})) c();
    }
    Landing landing() const override { return landingState; }
    bool isScreenshotProcessRunning(double) const override { return screenshotToolRunning; }

    QStringList calls;
    QString imagesFolder;
    int internalWrites = 0;
    Callbacks callbacks;
    std::optional<QString> watcherError;
    QList<QByteArray> markedUp;
    QStringList ownDownloads;
    QHash<QString, QString> blurred;  // item id → blurred copy
    QStringList deleted;
    QStringList recognized;
    std::optional<QString> recognizedText;
    bool holdRecognition = false;  // true: recognition finishes when the test says
    std::function<void()> pendingRecognition;
    bool silencerEnabled = false;
    bool migrateRepairs = false;
    Landing landingState;
    QList<double> waits;
    std::function<void()> waiting;
    bool screenshotToolRunning = false;
};

}  // namespace testsupport
