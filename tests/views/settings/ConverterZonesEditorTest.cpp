#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <ostream>

#include "calendar/CalendarSettings.h"
#include "foundation/Preferences.h"
#include "platform/fake/FakeUserDefaults.h"
#include "views/calendar/CalendarTestEvents.h"
#include "views/settings/ConverterZonesEditor.h"

namespace stashwell {
namespace {

// In Dublin on a winter's day; the system knows a few zones.
ConverterZonesEditor::Surroundings inDublin() {
    return {[] { return QTimeZone("Europe/Dublin"); },
            [] { return QDateTime(QDate(2026, 1, 14), QTime(12, 0), Qt::UTC); },
            [] {
                return QList<QByteArray>{"Africa/Abidjan",   "America/Los_Angeles",
                                         "America/New_York", "Etc/GMT+5",
                                         "Europe/Dublin",    "GMT",
                                         "US/Eastern",       "UTC"};
            }};
}

struct EditorFixture {
    FakeUserDefaults defaults;
    Preferences prefs{defaults};

    QStringList zones() const { return prefs.get(pref::converterZones); }
    // What the user defaults hold, as a fresh start would read it.
    QStringList storedZones() {
        Preferences fresh(defaults);
        return fresh.get(pref::converterZones);
    }
};

QStringList rowTitles(const ConverterZonesEditor& editor) {
    QStringList titles;
    for (const QLabel* label : editor.findChildren<QLabel*>("zoneTitle"))
        if (label->isVisibleTo(&editor)) titles << label->text();
    return titles;
}

QToolButton* removeButton(const ConverterZonesEditor& editor, const QString& zone) {
    for (QToolButton* button : editor.findChildren<QToolButton*>("removeZone"))
        if (button->isVisibleTo(&editor) && button->accessibleName() == "Remove " + zone) return button;
    return nullptr;
}

// The menu's entries as their zone identifiers; "-" for a separator, the
// submenu by its title.
QStringList entries(QMenu* menu) {
    emit menu->aboutToShow();
    QStringList out;
    for (const QAction* action : menu->actions())
        out << (action->isSeparator() ? QStringLiteral("-")
                : action->menu()      ? action->text()
                                      : action->data().toString());
    return out;
}

QStringList commonExcept(const QStringList& configured) {
    QStringList out;
    for (const QString& zone : CalendarSettings::commonTimeZones())
        if (!configured.contains(zone)) out << zone;
    return out;
}

TEST(ConverterZonesEditorTest, ListsTheLocalZoneAndTheConfiguredZones) {
    EditorFixture f;
    ConverterZonesEditor editor(f.prefs, inDublin());
    editor.show();
    EXPECT_EQ(editor.findChild<QLabel*>("localTitle")->text(), "Your local time");
    EXPECT_EQ(editor.findChild<QLabel*>("localCity")->text(), "Dublin");
    EXPECT_EQ(rowTitles(editor),
              (QStringList{"New York (EST, UTC\u22125)", "Los Angeles (PST, UTC\u22128)"}));
    EXPECT_TRUE(removeButton(editor, "America/New_York"));
    EXPECT_EQ(editor.addButton()->text(), "Add time zone");
}

TEST(ConverterZonesEditorTest, TheMenuOffersTheCommonZonesNotYetAddedThenAllZones) {
    EditorFixture f;
    ConverterZonesEditor editor(f.prefs, inDublin());
    QStringList expected = commonExcept(f.zones());
    EXPECT_EQ(expected.size(), 23);
    expected << "-"
             << "All time zones";
    EXPECT_EQ(entries(editor.addMenu()), expected);
    // Named places only; the local zone may be added too.
    EXPECT_EQ(entries(editor.allZonesMenu()), (QStringList{"Africa/Abidjan", "Europe/Dublin"}));
    const QAction* first = editor.addMenu()->actions().first();
    EXPECT_EQ(first->text(), "Honolulu (HST, UTC\u221210)");
}

TEST(ConverterZonesEditorTest, AddingAppendsAndStoresAtOnce) {
    EditorFixture f;
    ConverterZonesEditor editor(f.prefs, inDublin());
    entries(editor.addMenu());
    for (QAction* action : editor.addMenu()->actions())
        if (action->data() == "Asia/Tokyo") action->trigger();
    entries(editor.allZonesMenu());
    for (QAction* action : editor.allZonesMenu()->actions())
        if (action->data() == "Europe/Dublin") action->trigger();
    const QStringList expected{"America/New_York", "America/Los_Angeles", "Asia/Tokyo", "Europe/Dublin"};
    EXPECT_EQ(f.zones(), expected);
    EXPECT_EQ(f.storedZones(), expected);
    EXPECT_EQ(rowTitles(editor).last(), "Dublin (UTC+0)");
    EXPECT_FALSE(entries(editor.addMenu()).contains("Asia/Tokyo"));
    EXPECT_FALSE(entries(editor.allZonesMenu()).contains("Europe/Dublin"));
}

TEST(ConverterZonesEditorTest, RemovingTakesEveryCopyKeepsTheOrderAndCanEmptyTheList) {
    EditorFixture f;
    f.prefs.set(pref::converterZones,
                QStringList{"Asia/Tokyo", "America/New_York", "Mars/Base", "Asia/Tokyo", "Europe/Paris"});
    ConverterZonesEditor editor(f.prefs, inDublin());
    editor.show();
    EXPECT_EQ(rowTitles(editor), (QStringList{"Tokyo (JST, UTC+9)", "New York (EST, UTC\u22125)", "Mars/Base",
                                              "Tokyo (JST, UTC+9)", "Paris (CET, UTC+1)"}));
    struct Step {
        const char* zone;
        QStringList left;
    };
    const Step steps[] = {
        {"Asia/Tokyo", {"America/New_York", "Mars/Base", "Europe/Paris"}},
        {"Mars/Base", {"America/New_York", "Europe/Paris"}},
        {"America/New_York", {"Europe/Paris"}},
        {"Europe/Paris", {}},
    };
    for (const Step& step : steps) {
        QToolButton* remove = removeButton(editor, step.zone);
        ASSERT_TRUE(remove) << step.zone;
        QTest::mouseClick(remove, Qt::LeftButton);
        QCoreApplication::processEvents();  // the rows made afresh come on screen
        EXPECT_EQ(f.zones(), step.left) << step.zone;
        EXPECT_EQ(f.storedZones(), step.left) << step.zone;
        EXPECT_EQ(rowTitles(editor).size(), step.left.size()) << step.zone;
    }
    // Emptied, the list stays empty: the default does not come back.
    EXPECT_TRUE(f.defaults.value(pref::converterZones.key).isValid());
    const QStringList expected = commonExcept({}) << "-"
                                                  << "All time zones";
    EXPECT_EQ(entries(editor.addMenu()), expected);
}

}  // namespace
}  // namespace stashwell
