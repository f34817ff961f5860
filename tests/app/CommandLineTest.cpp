#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include "app/AppVersion.h"

namespace stashwell {
namespace {

using commandLine::Request;

TEST(CommandLineTest, HelpAndVersionAreAnsweredAndEverythingElseRuns) {
    const struct {
        QStringList arguments;
        Request request;
    } cases[] = {
        {{"stashwell"}, Request::run},
        {{"stashwell", "--login-item"}, Request::run},
        {{"stashwell", "stashwell://settings"}, Request::run},
        {{"stashwell", "--repair-history"}, Request::run},
        {{"stashwell", "--help"}, Request::help},
        {{"stashwell", "-h"}, Request::help},
        {{"stashwell", "--login-item", "--help"}, Request::help},
        {{"stashwell", "--version"}, Request::version},
        {{"stashwell", "--version", "--help"}, Request::version},
        {{"--help"}, Request::run},  // the program's own name is no option
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandLine::requestOf(c.arguments), c.request) << c.arguments.join(' ').toStdString();
}

TEST(CommandLineTest, TheUsageNamesEveryOptionAndTheVersionTheBuild) {
    const QString usage = commandLine::usage();
    EXPECT_TRUE(usage.startsWith("Usage: stashwell "));
    for (const char* option :
         {"--login-item", "--help", "--version", "stashwell://open", "stashwell://settings",
          "stashwell://calendar-settings", "stashwell://welcome"})
        EXPECT_TRUE(usage.contains(option)) << option;
    // The program gives itself this one when it starts again to repair its
    // history; it is no option for a user.
    EXPECT_FALSE(usage.contains("--repair-history"));
    EXPECT_EQ(commandLine::versionLine(),
              QStringLiteral("stashwell %1 (build %2)\n").arg(appShortVersion()).arg(buildNumber()));
}

}  // namespace
}  // namespace stashwell
