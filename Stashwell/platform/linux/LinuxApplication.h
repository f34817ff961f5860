#pragma once
// The QApplication as a tray application: no taskbar window, no quitting
// when a dialog (the last window) closes, and an orderly quit - with the
// shell's termination work - when the session sends SIGTERM, SIGINT or SIGHUP.
#include "platform/Application.h"

#include <QObject>

class QSocketNotifier;

namespace stashwell {

class LinuxApplication final : public QObject, public Application {
    Q_OBJECT

public:
    // Needs an existing QApplication; only one instance per process.
    explicit LinuxApplication(QObject* parent = nullptr);
    ~LinuxApplication() override;

    void terminate() override;
    void activate() override;
    void beep() override;

private:
    QSocketNotifier* signalNotifier_ = nullptr;
};

}  // namespace stashwell
