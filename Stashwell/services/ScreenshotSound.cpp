/*
 * Turns the alert volume and event sounds off at begin() and puts them back after the screenshot,
 * with the saved values and a muted flag kept in the user defaults. While the flag is set, a
 * repeating tick asks whether a screenshot tool still runs; either that tick or screenshotEnded()
 * schedules restore(), which clears the flag. migrate() is a separate one-time repair for sounds
 * found off without the flag.
 */
#include "services/ScreenshotSound.h"

#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "platform/Clock.h"
#include "platform/SoundSettings.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace stashwell {

namespace {

// Takes whole numbers only: 50 and 50.0 give 50, while 50.5, a string or a bool gives nothing and
// counts as no saved value.
std::optional<qint64> storedInteger(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toLongLong();
        case QMetaType::Double:
            return value.toDouble() == double(qint64(value.toDouble()))
                       ? std::optional<qint64>(qint64(value.toDouble()))
                       : std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

ScreenshotSilencer::ScreenshotSilencer(UserDefaults& defaults, SoundSettings& sounds, Clock& clock,
                                       std::function<bool(double)> screenshotRunning)
    : defaults_(defaults), sounds_(sounds), clock_(clock), screenshotRunning_(std::move(screenshotRunning)) {}

ScreenshotSilencer::~ScreenshotSilencer() = default;

bool ScreenshotSilencer::mutedNow() const {
    return defaults_.value(stored::silentScreenshotsMutedNow.key).toBool();
}

void ScreenshotSilencer::begin() {
    if (!enabled) return;
    // Saves only on the first begin(): while muted, the current volume is already 0 and would
    // overwrite the user's own. The flag is stored before the sounds go down, so a crash in
    // between still leaves restore() its work.
    if (!mutedNow()) {
        defaults_.setValue(stored::silentScreenshotsPreviousAlertVolume.key,
                           sounds_.alertVolume().value_or(fallbackVolume));
        defaults_.setValue(stored::silentScreenshotsPreviousUISounds.key,
                           sounds_.eventSounds().value_or(true));
        defaults_.setValue(stored::silentScreenshotsMutedNow.key, true);
        setAlertVolume(0);
        setUISounds(false);
    }
    // A second shot while the first one's restore is pending cancels that restore and starts the
    // watch afresh.
    restoreWork_.reset();
    startedAt_ = clock_.uptime();
    startedWallClock_ = double(clock_.now().toMSecsSinceEpoch()) / 1000.0;
    startWatch();
}

void ScreenshotSilencer::startWatch() {
    watchTimer_ = clock_.every(watchSeconds, [this] { watchTick(); });
}

void ScreenshotSilencer::watchTick() {
    if (!mutedNow()) {
        watchTimer_.reset();
        return;
    }
    const double elapsed = clock_.uptime() - startedAt_;
    // Tools that started up to 2 s before begin() count too. With none running, the restore is
    // scheduled once 2 s have passed; after 600 s it is scheduled even if one still runs.
    const bool running = screenshotRunning_(startedWallClock_ - 2);
    if (elapsed > 600 || (elapsed > 2 && !running)) {
        watchTimer_.reset();
        scheduleRestore(0.5);
    }
}

void ScreenshotSilencer::screenshotEnded() {
    if (!mutedNow()) return;
    // Stops the tick, which could otherwise replace this 1.5 s wait with its own 0.5 s one.
    watchTimer_.reset();
    scheduleRestore(1.5);
}

void ScreenshotSilencer::scheduleRestore(double delay) {
    restoreWork_ = clock_.after(delay, [this] { restore(); });
}

void ScreenshotSilencer::restore() {
    watchTimer_.reset();
    restoreWork_.reset();
    if (!mutedNow()) return;
    // A saved 0 is a real setting and comes back as 0.
    const std::optional<qint64> saved =
        storedInteger(defaults_.value(stored::silentScreenshotsPreviousAlertVolume.key));
    // A saved 130 comes back as 100, a negative or missing value as 75.
    setAlertVolume(saved && *saved >= 0 ? int(std::min<qint64>(*saved, 100)) : fallbackVolume);
    const QVariant sounds = defaults_.value(stored::silentScreenshotsPreviousUISounds.key);
    setUISounds(sounds.typeId() == QMetaType::Bool ? sounds.toBool() : true);
    defaults_.setValue(stored::silentScreenshotsMutedNow.key, false);
    log(logSound, QStringLiteral("sound effects restored after screenshot"));
}

bool ScreenshotSilencer::migrate() {
    if (defaults_.value(stored::silentScreenshotsMigrated.key).toBool()) return false;
    defaults_.setValue(stored::silentScreenshotsMigrated.key, true);
    if (mutedNow()) return false;
    // A volume or switch that cannot be read compares unequal here and ends the repair.
    if (sounds_.alertVolume() != 0) return false;
    if (sounds_.eventSounds() != false) return false;
    const std::optional<qint64> saved =
        storedInteger(defaults_.value(stored::silentScreenshotsPreviousAlertVolume.key));
    if (!saved || *saved <= 0) return false;
    setAlertVolume(int(std::min<qint64>(*saved, 100)));
    setUISounds(true);
    log(logSound, QStringLiteral("restored alert volume left at 0 by the old silent mode"));
    return true;
}

void ScreenshotSilencer::setAlertVolume(int level) {
    // Desktops without an alert volume have nothing to turn down or restore.
    if (!sounds_.alertVolume()) return;
    if (const Result<void> set = sounds_.setAlertVolume(std::clamp(level, 0, 100)); !set)
        log(logSound, QStringLiteral("couldn't set alert volume: ") + set.error().reason);
}

void ScreenshotSilencer::setUISounds(bool on) {
    const std::optional<bool> current = sounds_.eventSounds();
    // An unreadable switch counts as on: turning it off is still tried, turning it on is skipped.
    if (current ? *current == on : on) return;
    if (const Result<void> set = sounds_.setEventSounds(on); !set)
        logWarning(logSound, QStringLiteral("couldn't switch event sounds: ") + set.error().reason);
}

}  // namespace stashwell
