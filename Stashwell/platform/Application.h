#pragma once
// The application object as the shell drives it: a tray application with no
// taskbar window that ends only when asked to (the Quit item, a signal from
// the session), never because its last window closed.
namespace stashwell {

class Application {
public:
    virtual ~Application() = default;

    // Ends the run loop; QCoreApplication::aboutToQuit fires first, which is
    // where the shell's termination work hangs.
    virtual void terminate() = 0;
    // Brings our own windows in front of other applications' windows.
    virtual void activate() = 0;
    // The short system alert sound.
    virtual void beep() = 0;
};

}  // namespace stashwell
