#include "platform/linux/AtSpiAccessibilityTree.h"

#include "platform/linux/AtSpiBus.h"
#include "platform/linux/AtSpiElement.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>

namespace stashwell {

namespace {

constexpr int timeoutMs = int(AccessibilityTree::messagingTimeout * 1000);

// Looks for the focused element below the given windows, depth first, in
// the visible part of the tree only.
class FocusSearch {
public:
    explicit FocusSearch(const AtSpiBus& bus) : bus_(bus) { clock_.start(); }

    Result<std::optional<AtSpiObject>> below(const std::vector<AtSpiObject>& windows) {
        std::vector<AtSpiObject> pending(windows.rbegin(), windows.rend());
        while (!pending.empty()) {
            if (++visited_ > AtSpiAccessibilityTree::maxElementsSearched ||
                clock_.elapsed() > AtSpiAccessibilityTree::searchSeconds * 1000)
                return PlatformError{QStringLiteral("the application's interface is too large to search")};
            const AtSpiObject object = pending.back();
            pending.pop_back();
            const Result<std::bitset<64>> states = bus_.states(object);
            if (!states) continue;  // an element that went away meanwhile
            if (states->test(atspi::focused)) return std::optional<AtSpiObject>(object);
            // Hidden parts hold no focus; a container that manages its
            // descendants (tables, long lists) makes them only on demand.
            if (!states->test(atspi::showing) || states->test(atspi::managesDescendants)) continue;
            const Result<std::vector<AtSpiObject>> children = bus_.children(object);
            if (!children) continue;
            pending.insert(pending.end(), children->rbegin(), children->rend());
        }
        return std::optional<AtSpiObject>();
    }

private:
    const AtSpiBus& bus_;
    QElapsedTimer clock_;
    int visited_ = 0;
};

}  // namespace

AtSpiAccessibilityTree::AtSpiAccessibilityTree(QString busAddress)
    : givenAddress_(std::move(busAddress)),
      connectionName_(QStringLiteral("stashwell-atspi-%1").arg(quintptr(this), 0, 16)) {}

AtSpiAccessibilityTree::~AtSpiAccessibilityTree() {
    if (connected_) QDBusConnection::disconnectFromBus(connectionName_);
}

Result<QString> AtSpiAccessibilityTree::busAddress() const {
    if (!givenAddress_.isEmpty()) return givenAddress_;
    if (const QString fromEnvironment = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
        !fromEnvironment.isEmpty())
        return fromEnvironment;
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) return PlatformError{QStringLiteral("no session bus")};
    const QDBusMessage reply = session.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return PlatformError{QStringLiteral("no accessibility bus: ") + reply.errorMessage()};
    return reply.arguments().front().toString();
}

Result<std::shared_ptr<AccessibleElement>> AtSpiAccessibilityTree::focusedElement(std::int64_t processId) {
    if (!connected_ || !QDBusConnection(connectionName_).isConnected()) {
        if (connected_) QDBusConnection::disconnectFromBus(connectionName_);
        const Result<QString> address = busAddress();
        if (!address) return address.error();
        connected_ = true;
        if (!QDBusConnection::connectToBus(*address, connectionName_).isConnected())
            return PlatformError{QStringLiteral("can't connect to the accessibility bus")};
    }
    const AtSpiBus bus(QDBusConnection(connectionName_), timeoutMs);

    const Result<std::vector<AtSpiObject>> applications =
        bus.children({atspi::registryService, atspi::rootPath});
    if (!applications) return applications.error();
    std::optional<AtSpiObject> application;
    for (const AtSpiObject& candidate : *applications) {
        const Result<std::int64_t> owner = bus.processOf(candidate.service);
        if (owner && *owner == processId) {
            application = candidate;
            break;
        }
    }
    if (!application) return std::shared_ptr<AccessibleElement>();

    const Result<std::vector<AtSpiObject>> windows = bus.children(*application);
    if (!windows) return windows.error();
    // The active window holds the focus; when no window says it is active,
    // all of them are searched.
    std::vector<AtSpiObject> active;
    for (const AtSpiObject& window : *windows)
        if (const Result<std::bitset<64>> states = bus.states(window); states && states->test(atspi::active))
            active.push_back(window);
    FocusSearch search(bus);
    const Result<std::optional<AtSpiObject>> focused = search.below(active.empty() ? *windows : active);
    if (!focused) return focused.error();
    if (!*focused) return std::shared_ptr<AccessibleElement>();
    return std::shared_ptr<AccessibleElement>(std::make_shared<AtSpiElement>(bus, **focused));
}

}  // namespace stashwell
