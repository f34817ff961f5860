/*
 * Pins the exact JSON text of a usage report, once filled and once almost empty, so that a
 * renamed, missing or reordered member shows up as a changed string.
 */
#include <gtest/gtest.h>

#include "services/TelemetryReport.h"

namespace stashwell {
namespace {

// Names are sorted at every level by character code. That puts "open.hotkey" and "open_hotkey"
// before "opens", since both '.' and '_' come before 's'.
TEST(TelemetryReportTest, TheDocumentHoldsEveryMemberInNameOrder) {
    TelemetryReport report;
    report.installId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    report.event = "update";
    report.version = "2.1.0";
    report.build = 412;
    report.os = "Debian GNU/Linux 12 (bookworm)";
    report.developer = false;
    report.usage.counts = {{"opens", 3}, {"open.hotkey", 3}, {"action.markup", 1}};
    // Becomes 25 in the document; rounding half to even would give 24.
    report.usage.secondsSaved = 24.5;  // half away from zero
    report.usage.apps = {{"paste", {{"org.gnome.TextEditor", 2}}}};
    report.lifetime = {{"opens", 90}, {"open_hotkey", 12}};
    report.appNames = {{"org.gnome.TextEditor", "Text Editor"}};
    report.country = "DE";
    report.timeZone = "Europe/Berlin";
    report.extra = {{"previousVersion", "2.0.3"}};
    EXPECT_EQ(
        reportJson(report).toStdString(),
        R"j({"appNames":{"org.gnome.TextEditor":"Text Editor"},)j"
        R"j("apps":{"paste":{"org.gnome.TextEditor":2}},"build":412,"country":"DE",)j"
        R"j("counts":{"action.markup":1,"open.hotkey":3,"opens":3},)j"
        R"j("developer":false,"event":"update","extra":{"previousVersion":"2.0.3"},)j"
        R"j("installId":"0f8fad5b-d9cb-469f-a165-70867728950e","lifetime":{"open_hotkey":12,"opens":90},)j"
        R"j("os":"Debian GNU/Linux 12 (bookworm)","secondsSaved":25,"timeZone":"Europe/Berlin",)j"
        R"j("version":"2.1.0"})j");
}

// Unset members are written as empty objects, empty strings, 0 or false instead of being left out,
// so a reader can rely on each name being present.
TEST(TelemetryReportTest, AnEmptyReportStillHasEveryMember) {
    TelemetryReport report;
    report.event = "heartbeat";
    EXPECT_EQ(reportJson(report).toStdString(),
              R"j({"appNames":{},"apps":{},"build":0,"country":"","counts":{},"developer":false,)j"
              R"j("event":"heartbeat","extra":{},"installId":"","lifetime":{},"os":"","secondsSaved":0,)j"
              R"j("timeZone":"","version":""})j");
}

}  // namespace
}  // namespace stashwell
