#pragma once
// The palette's state and the operations the shell calls on it.
// Stand-in of the palette subsystem: holds only what the shell needs for now
// (overlay, onboarding step, settings section, toasts, the send closure).
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "palette/PaletteCommand.h"
#include "palette/PaletteOverlay.h"
#include "palette/SettingsActions.h"
#include "palette/SettingsSection.h"

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class CalendarService;
class ImageStore;
class Preferences;
class Clock;
class TimeSavedTracker;
class UpdateManager;

class PaletteModel : public QObject {
    Q_OBJECT

public:
    static constexpr double toastSeconds = 1.6;

    PaletteModel(std::shared_ptr<marrowdeck::HistoryRepository> repository, ImageStore* images,
                 Preferences& preferences, Clock& clock, QObject* parent = nullptr);
    ~PaletteModel() override;

    // Hands a command to the shell, which carries it out (commandSent).
    void send(const PaletteCommand& command) { emit commandSent(command); }
    SettingsActions settingsActions;
    UpdateManager* updates = nullptr;

    TimeSavedTracker& timeSaved() const { return *timeSaved_; }
    CalendarService& calendar() const { return *calendar_; }

    std::optional<PaletteOverlay> overlay() const { return overlay_; }
    void setOverlay(std::optional<PaletteOverlay> overlay);
    int onboardingStep = 0;
    bool hasTransform = false;  // a transform panel is open; the shell only clears it
    SettingsSection settingsSection = SettingsSection::general;
    bool screenshotThumbnailOn = true;

    // The toast on screen, if any; it goes after toastSeconds.
    const std::optional<QString>& toast() const { return toast_; }
    void showToast(const QString& text);
    void reload(bool resetSelection);
    void openMarkup(const marrowdeck::ClipboardItem& item);
    const std::optional<marrowdeck::ClipboardItem>& markupItem() const { return markupItem_; }
    int reloadCount() const { return reloads_; }

signals:
    void changed();
    void commandSent(const PaletteCommand& command);

private:
    std::shared_ptr<marrowdeck::HistoryRepository> repository_;
    Clock& clock_;
    std::unique_ptr<TimeSavedTracker> timeSaved_;
    std::unique_ptr<CalendarService> calendar_;
    std::optional<PaletteOverlay> overlay_;
    std::optional<QString> toast_;
    std::optional<marrowdeck::ClipboardItem> markupItem_;
    quint64 toastGeneration_ = 0;
    int reloads_ = 0;
};

}  // namespace stashwell
