#include "views/settings/GuideContent.h"

#include "palette/PaletteShortcuts.h"
#include "views/kit/KeyHint.h"

namespace stashwell {

QList<GuideSection> guideSections() {
    // The keys of the palette's shortcuts are read from its table.
    const QList<GuideSection> sections{
        {QStringLiteral("Open and close"),
         {
             {QStringLiteral("Ctrl Ctrl"),
              QStringLiteral("Double-tap Control to open Stashwell from any app")},
             {QStringLiteral("Hold Ctrl+V"),
              QStringLiteral("Opens Stashwell; a quick Ctrl+V still pastes normally")},
             {QStringLiteral("esc"), QStringLiteral("Close, or go back one step")},
         }},
        {QStringLiteral("Find and paste"),
         {
             {QStringLiteral("Type"), QStringLiteral("Search everything you've copied")},
             {QStringLiteral("@chrome"),
              QStringLiteral("Only copies from that app (@slack, @mail…); Tab finishes the name")},
             {QStringLiteral("yesterday"),
              QStringLiteral(
                  "Only copies from then: today, yesterday, tuesday, this week, last week, last month")},
             {QStringLiteral("Mix them"),
              QStringLiteral("“invoice @chrome tuesday” finds the invoice link from Chrome on Tuesday")},
             {QStringLiteral("3pm EST"),
              QStringLiteral(
                  "Type a time to see it in your time zones (local, EST, PST…) with your week below; ") +
                  keyText(PaletteShortcut::previousWeek) + QStringLiteral(" / ") +
                  keyText(PaletteShortcut::nextWeek) + QStringLiteral(" show other weeks at that time, ") +
                  keyText(PaletteShortcut::activate) + QStringLiteral(" pastes them")},
             {QStringLiteral("pst"),
              QStringLiteral(
                  "What time is it there? “pst”, “est now”, “time in tokyo” or “time now” shows the "
                  "current time in your zones")},
             {QStringLiteral("↑ ↓"), QStringLiteral("Move through the list")},
             {QStringLiteral("← →"), QStringLiteral("Switch tabs: All, Screenshots, Text, Reminders…")},
             {QStringLiteral("↩"), QStringLiteral("Paste into the app you were using")},
             {keyText(PaletteShortcut::copy), QStringLiteral("Copy the item and close")},
             {keyHintText(quickPasteCaps(1)) + QStringLiteral(" – ") + keyHintText(quickPasteCaps(9)),
              QStringLiteral("Paste one of the first nine items")},
             {QStringLiteral("Ctrl+Z"), QStringLiteral("Right after a paste, undo it, even in a terminal")},
             {QStringLiteral("Click the text"),
              QStringLiteral("Edit an item on the right; it saves as you type (esc to finish)")},
         }},
        {QStringLiteral("Organize"),
         {
             {keyText(PaletteShortcut::save),
              QStringLiteral("Save to Emails, Links, Credentials, Snippets or a folder")},
             {keyText(PaletteShortcut::newSaved),
              QStringLiteral("New saved item (passwords go to your keyring)")},
             {keyText(PaletteShortcut::pin), QStringLiteral("Pin an item (pinned items live in Saved)")},
             {keyText(PaletteShortcut::rename),
              QStringLiteral("Rename an item, like “Client sheet” for a long link; search finds the name")},
             {keyText(PaletteShortcut::actions),
              QStringLiteral("All actions: Contacts to CSV, JSON tools and more")},
             {keyText(PaletteShortcut::downloadImage),
              QStringLiteral("Save the selected screenshot or image to Downloads; ") +
                  keyText(PaletteShortcut::actions) + QStringLiteral(" → Save Image As… picks a folder")},
             {QStringLiteral("Space"), QStringLiteral("Preview the selected item")},
             {keyText(PaletteShortcut::deleteRow),
              QStringLiteral("Clear the search; with the search empty, delete the selected item")},
         }},
        {QStringLiteral("Reminders"),
         {
             {QStringLiteral("Type, then ↩"), QStringLiteral("Add a reminder (in the Reminders tab)")},
             {QStringLiteral("↩ or Space"), QStringLiteral("Tick off the selected reminder")},
             {keyText(PaletteShortcut::editReminder), QStringLiteral("Edit the selected reminder")},
             {QStringLiteral("Synced"),
              QStringLiteral("Kept as task files that task apps and calendar sync tools share")},
         }},
        {QStringLiteral("Screenshots"),
         {
             {QStringLiteral("Print Screen"),
              QStringLiteral("Screenshots are imported and put on your clipboard")},
             {QStringLiteral("Ctrl+Print Screen"),
              QStringLiteral("Screenshots copied to the clipboard show up too")},
             {keyText(PaletteShortcut::markUp),
              QStringLiteral("Mark up: right after a screenshot, or on any selected screenshot")},
             {keyText(PaletteShortcut::pasteRecognizedText),
              QStringLiteral("Paste the text in your latest screenshot: numbers, emails, code")},
             {QStringLiteral("Names"),
              QStringLiteral("Screenshots are named after the app and window, like “Google Chrome – Funnel "
                             "Settings – 19 Nov 14:32”")},
             {QStringLiteral("Silent"),
              QStringLiteral("No shutter sound in meetings: Settings → Screenshots, or the tray icon")},
             {keyText(PaletteShortcut::blur),
              QStringLiteral(
                  "Sensitive: blur keys, tokens, IDs, emails and phone numbers in the selected "
                  "screenshot (or the Sensitive button). Off until you turn it on, per screenshot")},
             {QStringLiteral("Shift Shift"),
              QStringLiteral(
                  "Double-tap Shift to pick a color from anywhere on screen: the hex code is copied "
                  "and kept in a Colors folder, made for you on the first pick")},
             {QStringLiteral("Terminal"),
              QStringLiteral(
                  "Ctrl+Shift+V on a picture in a terminal pastes its file path, so Claude Code can "
                  "read it")},
         }},
        {QStringLiteral("Calendar"),
         {
             {QStringLiteral("Calendar tab"),
              QStringLiteral(
                  "The red tab after Folders: this week's meetings from all your Google accounts")},
             {QStringLiteral("Grid · List"),
              QStringLiteral(
                  "Switch at the top: a week grid with every calendar merged, or a list with details")},
             {QStringLiteral("Second time zone"),
              QStringLiteral("Globe menu → Second time zone in the grid, e.g. New York next to Dublin")},
             {QStringLiteral("↩"),
              QStringLiteral(
                  "Join the selected meeting (the one on now or next is picked for you): Google Meet "
                  "opens in the Chrome profile signed in to that account, Zoom in Zoom")},
             {keyText(PaletteShortcut::previousWeek) + QLatin1Char(' ') + keyText(PaletteShortcut::nextWeek),
              QStringLiteral("Previous or next week; ") + keyText(PaletteShortcut::thisWeek) +
                  QStringLiteral(" back to this week")},
             {keyText(PaletteShortcut::copy) + QStringLiteral(" · ") +
                  keyText(PaletteShortcut::refreshCalendar),
              QStringLiteral("Copy the meeting link · refresh")},
             {QStringLiteral("Meeting alerts"),
              QStringLiteral(
                  "A notification 30 seconds before each meeting; click it to join. Change the timing "
                  "in Settings → Calendar")},
             {QStringLiteral("Time zone"),
              QStringLiteral("Yours by default; switch with the globe in the Calendar tab or in Settings → "
                             "Calendar")},
             {QStringLiteral("Accounts"),
              QStringLiteral("Settings → Calendar → Add Google Account, once per account (read-only)")},
         }},
        {QStringLiteral("Weekly recap"),
         {
             {QStringLiteral("Mondays"),
              QStringLiteral("A card with last week's time saved and your most-used copies")},
             {QStringLiteral("Worth saving"),
              QStringLiteral("Things you keep copying, with Save to keep them one keystroke away")},
             {QStringLiteral("Any time"),
              QStringLiteral("Click the time saved in the footer to see the last 7 days")},
         }},
    };
    return sections;
}

}  // namespace stashwell
