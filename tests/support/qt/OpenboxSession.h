#pragma once
// The window manager the end-to-end tests run the real program under:
// openbox, keeping its own files under the test's HOME rather than the
// user's, started and waited for until it has taken the root window.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

#include "support/qt/TestDeadline.h"

namespace testsupport {

// False when openbox could not start or never took the root window.
inline bool startOpenbox(QProcess& windowManager, const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    windowManager.setProcessEnvironment(environment);
    windowManager.setProgram(QStringLiteral("openbox"));
    windowManager.setArguments({QStringLiteral("--sm-disable")});
    windowManager.start();
    if (!windowManager.waitForStarted()) return false;
    return QTest::qWaitFor(
        [] {
            QProcess probe;
            probe.start(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            return probe.waitForFinished(5000) && probe.readAll().contains("window id");
        },
        promptDeadlineMs);
}

}  // namespace testsupport
