#pragma once
// What a start from a terminal asks of the program before anything else
// runs. Asked for its usage or its version, the program prints it and ends
// at once: no display is opened, no running copy is told anything and no
// history is touched.
#include <QString>
#include <QStringList>

namespace stashwell::commandLine {

enum class Request { run, help, version };

// The arguments as the program was given them, its own name first. The
// first "--help"/"-h" or "--version" decides; anything else runs.
Request requestOf(const QStringList& arguments);

// The options a user may give and what they do. The program's own restart
// to repair its history is none of them and is not listed.
QString usage();
// "stashwell 1.4.0 (build 212)".
QString versionLine();

}  // namespace stashwell::commandLine
