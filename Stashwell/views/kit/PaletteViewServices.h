#pragma once
// The services the palette's views draw from or hand work to. Whoever builds
// the views (the shell, a test) gives them these; a view never fishes a
// service out of the palette model. The palette's root view receives them
// all and hands each view the ones it uses.
namespace stashwell {

class AppIcons;
class CalendarService;
class Clock;
class HttpClient;
class ImageStore;
class PaletteUpdates;
class RemindersService;
struct SettingsServices;
class Preferences;
class TimeSavedTracker;
class WorkQueue;

struct PaletteViewServices {
    ImageStore& images;
    Preferences& preferences;
    TimeSavedTracker& timeSaved;
    // Relative times, short-lived badges and the pictures' hand-back run on it.
    Clock& clock;
    // Pictures are decoded there, off the main thread.
    WorkQueue& imageWork;
    // The icons of the applications items came from.
    AppIcons& appIcons;
    // The how-to video and its poster come through it.
    HttpClient& http;
    // The calendar and the reminders their surfaces, the time converter and
    // the footer draw.
    CalendarService& calendar;
    RemindersService& reminders;
    // None where no update gate is installed: no update screen then.
    PaletteUpdates* updates = nullptr;
    // What the settings pages work with, copied when the root view is made;
    // none leaves the settings screen empty.
    const SettingsServices* settings = nullptr;
};

}  // namespace stashwell
