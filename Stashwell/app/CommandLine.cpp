/*
 * Decides from the arguments whether to print help, print the version or run, and builds the texts
 * for the first two.
 */
#include "app/CommandLine.h"

#include "app/AppVersion.h"

namespace stashwell::commandLine {

Request requestOf(const QStringList& arguments) {
    // Starts at 1 because the first argument is the program name. The first match wins, so
    // "--version --help" gives the version. Links, --login-item and unknown options are passed
    // over and end in run.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--help" || argument == u"-h") return Request::help;
        if (argument == u"--version") return Request::version;
    }
    return Request::run;
}

QString usage() {
    return QStringLiteral(
        "Usage: stashwell [--login-item] [stashwell:LINK...]\n"
        "\n"
        "Stashwell keeps everything you copy and brings it back with a double tap of Ctrl.\n"
        "Started while it already runs, it shows the running Stashwell's palette.\n"
        "\n"
        "  stashwell:LINK      hand a link to the running Stashwell, or start with it:\n"
        "                      stashwell://open, stashwell://settings,\n"
        "                      stashwell://calendar-settings, stashwell://welcome\n"
        "  --login-item        started at login: run without showing the palette\n"
        "  -h, --help          print this help and exit\n"
        "      --version       print the version and exit\n");
}

QString versionLine() {
    // Ends with its own newline, as the usage text does.
    return QStringLiteral("stashwell %1 (build %2)\n").arg(appShortVersion()).arg(buildNumber());
}

}  // namespace stashwell::commandLine
