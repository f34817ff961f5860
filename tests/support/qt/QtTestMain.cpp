// Entry point of the Qt-area test executables: GoogleTest inside a
// QApplication, so widgets, timers and signals work in tests. The home
// folder and the XDG folders point into a private temporary folder, so no
// test touches the user's own settings, history, log or Downloads. Lines
// logged under our own categories stay quiet unless a test collects them.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>
#include <cstring>

#include "foundation/Log.h"
#include "views/kit/PopupLook.h"
#include "views/onboarding/VideoPlayer.h"

namespace {

QtMessageHandler qtHandler = nullptr;

void quietForOurCategories(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && std::strncmp(context.category, stashwell::logCategoryPrefix,
                                         std::strlen(stashwell::logCategoryPrefix)) == 0)
        return;
    if (qtHandler) qtHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, (home.path() + '/' + variable).toUtf8());
    qtHandler = qInstallMessageHandler(quietForOurCategories);
    // As the program does: a test that plays a video plays it as the program would.
    stashwell::preferSelfContainedVideoBackend();
    QApplication app(argc, argv);
    // As the program does: popups draw as the program draws them.
    stashwell::installPopupLook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
