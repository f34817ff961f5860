#pragma once
// Named global shortcuts ("openPaletteShortcut", "pauseCapture",
// "pickColor"): the combination the user recorded for a name lives in the
// user defaults, is grabbed system-wide while its name is registered, and
// runs the name's handlers when it is released.
#include <QHash>
#include <QKeyCombination>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace stashwell {

class KeyGrabber;
class UserDefaults;

class ShortcutRegistry : public QObject {
    Q_OBJECT

public:
    ShortcutRegistry(UserDefaults& defaults, KeyGrabber& grabber, QObject* parent = nullptr);
    ~ShortcutRegistry() override;

    // The user-defaults key under which a name's combination is stored, as
    // portable key-sequence text ("Ctrl+Shift+K"); absent means none.
    static QString defaultsKey(const QString& name);

    // Starts grabbing the name's recorded combination (if any). Registering
    // a name twice is harmless.
    void registerName(const QString& name);
    // Runs the handler on the main thread each time the name's combination
    // is released.
    void onKeyUp(const QString& name, std::function<void()> handler);

    // The recorded combination, or none (nothing stored, or unreadable text).
    std::optional<QKeyCombination> shortcut(const QString& name) const;
    // Records (or with none clears) the name's combination, re-grabs it when
    // the name is registered and announces shortcutChanged.
    void setShortcut(const QString& name, std::optional<QKeyCombination> combination);

    // Whether the name's combination is currently held system-wide; false
    // when another program holds it or nothing is recorded.
    bool isGrabbed(const QString& name) const;

signals:
    void shortcutChanged(const QString& name);

private:
    void grabFor(const QString& name);
    void ungrabFor(const QString& name);
    void handleReleased(QKeyCombination combination);

    UserDefaults& defaults_;
    KeyGrabber& grabber_;
    // Registered names with the combination currently grabbed for each.
    QHash<QString, std::optional<QKeyCombination>> grabbed_;
    QHash<QString, std::vector<std::function<void()>>> handlers_;
};

}  // namespace stashwell
