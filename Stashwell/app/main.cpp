#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Stashwell");
    QApplication::setQuitOnLastWindowClosed(false);
    if (qEnvironmentVariableIsSet("STASHWELL_QUIT_AFTER_START")) QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
