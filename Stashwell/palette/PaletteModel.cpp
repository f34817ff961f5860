#include "palette/PaletteModel.h"

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "calendar/CalendarService.h"
#include "foundation/Preferences.h"
#include "platform/Clock.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

PaletteModel::PaletteModel(std::shared_ptr<marrowdeck::HistoryRepository> repository, ImageStore*,
                           Preferences& preferences, Clock& clock, QObject* parent)
    : QObject(parent),
      repository_(std::move(repository)),
      clock_(clock),
      timeSaved_(std::make_unique<TimeSavedTracker>(preferences.defaults())),
      calendar_(std::make_unique<CalendarService>()) {}

PaletteModel::~PaletteModel() = default;

void PaletteModel::setOverlay(std::optional<PaletteOverlay> overlay) {
    overlay_ = overlay;
    emit changed();
}

void PaletteModel::showToast(const QString& text) {
    toast_ = text;
    const quint64 generation = ++toastGeneration_;
    emit changed();
    clock_.after(toastSeconds, this, [this, generation] {
        if (generation != toastGeneration_) return;  // a newer toast keeps its own time
        toast_.reset();
        emit changed();
    });
}

void PaletteModel::reload(bool) {
    ++reloads_;
    emit changed();
}

void PaletteModel::openMarkup(const marrowdeck::ClipboardItem& item) {
    markupItem_ = item;
    setOverlay(PaletteOverlay::markup);
}

}  // namespace stashwell
