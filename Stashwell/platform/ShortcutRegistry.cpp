#include "platform/ShortcutRegistry.h"

#include "platform/KeyGrabber.h"
#include "platform/UserDefaults.h"

#include <QKeySequence>

namespace stashwell {

ShortcutRegistry::ShortcutRegistry(UserDefaults& defaults, KeyGrabber& grabber, QObject* parent)
    : QObject(parent), defaults_(defaults), grabber_(grabber) {
    connect(&grabber_, &KeyGrabber::released, this, &ShortcutRegistry::handleReleased);
}

ShortcutRegistry::~ShortcutRegistry() {
    for (auto it = grabbed_.cbegin(); it != grabbed_.cend(); ++it) {
        if (*it) grabber_.ungrab(**it);
    }
}

QString ShortcutRegistry::defaultsKey(const QString& name) { return QStringLiteral("shortcut.") + name; }

void ShortcutRegistry::registerName(const QString& name) {
    if (grabbed_.contains(name)) return;
    grabbed_.insert(name, std::nullopt);
    grabFor(name);
}

void ShortcutRegistry::onKeyUp(const QString& name, std::function<void()> handler) {
    handlers_[name].push_back(std::move(handler));
}

std::optional<QKeyCombination> ShortcutRegistry::shortcut(const QString& name) const {
    const std::optional<QString> text = defaults_.stringValue(defaultsKey(name));
    if (!text || text->isEmpty()) return std::nullopt;
    const QKeySequence sequence = QKeySequence::fromString(*text, QKeySequence::PortableText);
    // One combination with a real key; anything else was not written by us.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown || sequence[0].key() == 0)
        return std::nullopt;
    return sequence[0];
}

void ShortcutRegistry::setShortcut(const QString& name, std::optional<QKeyCombination> combination) {
    if (combination)
        defaults_.setValue(defaultsKey(name),
                           QKeySequence(*combination).toString(QKeySequence::PortableText));
    else
        defaults_.remove(defaultsKey(name));
    if (grabbed_.contains(name)) {
        ungrabFor(name);
        grabFor(name);
    }
    emit shortcutChanged(name);
}

bool ShortcutRegistry::isGrabbed(const QString& name) const { return grabbed_.value(name).has_value(); }

void ShortcutRegistry::grabFor(const QString& name) {
    const std::optional<QKeyCombination> combination = shortcut(name);
    if (!combination) return;
    // Two names may be given one combination; only the first holds it.
    for (auto it = grabbed_.cbegin(); it != grabbed_.cend(); ++it) {
        if (*it == combination) return;
    }
    // A combination that cannot be grabbed (most often one another program
    // holds) stays ungrabbed, as isGrabbed() reports; nothing here can free it.
    if (grabber_.grab(*combination)) grabbed_[name] = combination;
}

void ShortcutRegistry::ungrabFor(const QString& name) {
    std::optional<QKeyCombination>& current = grabbed_[name];
    if (current) grabber_.ungrab(*current);
    current.reset();
}

void ShortcutRegistry::handleReleased(QKeyCombination combination) {
    for (auto it = grabbed_.cbegin(); it != grabbed_.cend(); ++it) {
        if (*it != combination) continue;
        // A handler may record another shortcut; run a copy of the list.
        const std::vector<std::function<void()>> handlers = handlers_.value(it.key());
        for (const auto& handler : handlers) handler();
        return;
    }
}

}  // namespace stashwell
