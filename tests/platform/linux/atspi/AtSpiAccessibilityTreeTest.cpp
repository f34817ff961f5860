#include "platform/linux/AtSpiAccessibilityTree.h"

#include <gtest/gtest.h>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <bitset>
#include <string>

#include <unistd.h>

namespace {

struct ObjectRef {
    QString service;
    QDBusObjectPath path;
};

}  // namespace

Q_DECLARE_METATYPE(ObjectRef)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectRef& ref) {
    argument.beginStructure();
    argument << ref.service << ref.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectRef& ref) {
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}

}  // namespace

namespace stashwell {
namespace {

const QString root = "/org/a11y/atspi/accessible/root";

// One element of the pretend application: its states, interfaces, children
// and, for a text, its characters with selection and caret counted in
// characters as AT-SPI counts them.
struct Node {
    std::bitset<64> states;
    QStringList interfaces{"org.a11y.atspi.Accessible"};
    QStringList children;  // paths
    std::u32string text;
    int selectionStart = -1, selectionEnd = -1, caret = 0;
    bool slow = false;  // answers too late
};

// Answers AT-SPI's calls for a tree of nodes on its own connection and
// thread, as an application's toolkit does.
class FakeApplication : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QMutexLocker locker(&mutex);
        const auto found = nodes.find(message.path());
        if (found == nodes.end()) {
            connection.send(message.createErrorReply(QDBusError::UnknownObject, message.path()));
            return true;
        }
        Node& node = *found;
        if (node.slow) QThread::msleep(600);
        const QVariantList in = message.arguments();
        const QString member = message.member();
        QVariantList out;
        if (member == "GetChildren") {
            QList<ObjectRef> children;
            for (const QString& child : node.children) children.append({ownName, QDBusObjectPath(child)});
            out << QVariant::fromValue(children);
        } else if (member == "GetState") {
            const auto bits = node.states.to_ullong();
            out << QVariant::fromValue(QList<uint>{uint(bits & 0xffffffffu), uint(bits >> 32)});
        } else if (member == "GetInterfaces") {
            out << node.interfaces;
        } else if (member == "Get") {
            const QString property = in.value(1).toString();
            out << QVariant::fromValue(
                QDBusVariant(property == "CharacterCount" ? int(node.text.size()) : node.caret));
        } else if (member == "GetText") {
            const int start = in.value(0).toInt(), end = in.value(1).toInt();
            const std::u32string part = node.text.substr(size_t(start), size_t(end - start));
            out << QString::fromUcs4(part.data(), qsizetype(part.size()));
        } else if (member == "GetNSelections") {
            out << (node.selectionStart >= 0 ? 1 : 0);
        } else if (member == "GetSelection") {
            out << node.selectionStart << node.selectionEnd;
        } else if (member == "SetSelection" || member == "AddSelection") {
            const int first = member == "SetSelection" ? 1 : 0;
            node.selectionStart = in.value(first).toInt();
            node.selectionEnd = in.value(first + 1).toInt();
            out << true;
        } else if (member == "RemoveSelection") {
            node.selectionStart = node.selectionEnd = -1;
            out << true;
        } else if (member == "SetCaretOffset") {
            node.caret = in.value(0).toInt();
            out << true;
        } else if (member == "DeleteText") {
            const int start = in.value(0).toInt(), end = in.value(1).toInt();
            node.text.erase(size_t(start), size_t(end - start));
            node.selectionStart = node.selectionEnd = -1;
            node.caret = start;
            out << true;
        } else if (member == "InsertText") {
            const QList<uint> inserted = in.value(1).toString().toUcs4();
            const int position = in.value(0).toInt();
            node.text.insert(size_t(position), std::u32string(inserted.begin(), inserted.end()));
            node.caret = position + int(inserted.size());
            out << true;
        } else {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
            return true;
        }
        connection.send(message.createReply(out));
        return true;
    }

    QMutex mutex;
    QString ownName;
    QHash<QString, Node> nodes;
};

// The registry: the list of applications on the bus.
class FakeRegistry : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != "GetChildren") return false;
        connection.send(message.createReply(QVariantList{QVariant::fromValue(applications)}));
        return true;
    }
    QList<ObjectRef> applications;
};

// Plays the accessibility bus launcher, which names the bus's address.
class FakeLauncher : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        connection.send(message.createReply(QVariantList{address}));
        return true;
    }
    QString address;
};

constexpr int editable = 7, focused = 12, showing = 25, manages = 31, active = 1;

std::bitset<64> states(std::initializer_list<int> bits) {
    std::bitset<64> set;
    for (int bit : bits) set.set(size_t(bit));
    return set;
}

class AtSpiAccessibilityTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        if (address.isEmpty()) GTEST_SKIP() << "no session bus";
        qDBusRegisterMetaType<ObjectRef>();
        qDBusRegisterMetaType<QList<ObjectRef>>();
        qDBusRegisterMetaType<QList<uint>>();

        QDBusConnection app = QDBusConnection::connectToBus(address, "fake-application");
        QDBusConnection registryBus = QDBusConnection::connectToBus(address, "fake-registry");
        ASSERT_TRUE(app.isConnected() && registryBus.isConnected());
        application.ownName = app.baseService();
        buildTree();

        ASSERT_TRUE(
            app.registerVirtualObject("/org/a11y/atspi/accessible", &application, QDBusConnection::SubPath));
        // The bus daemon's own name belongs to another process: it must be passed over.
        registry.applications = {{"org.freedesktop.DBus", QDBusObjectPath(root)},
                                 {application.ownName, QDBusObjectPath(root)}};
        ASSERT_TRUE(registryBus.registerVirtualObject(root, &registry, QDBusConnection::SingleNode));
        ASSERT_TRUE(registryBus.registerService("org.a11y.atspi.Registry"));
        QDBusConnection session = QDBusConnection::connectToBus(address, "fake-launcher");
        launcher.address = address;
        ASSERT_TRUE(session.registerVirtualObject("/org/a11y/bus", &launcher, QDBusConnection::SingleNode));
        // They answer on a thread of their own while the calls under test wait.
        worker.start();
        for (QObject* fake : std::initializer_list<QObject*>{&application, &registry, &launcher})
            fake->moveToThread(&worker);
    }

    void TearDown() override {
        QDBusConnection::disconnectFromBus("fake-application");
        QDBusConnection::disconnectFromBus("fake-registry");
        QDBusConnection::disconnectFromBus("fake-launcher");
        worker.quit();
        worker.wait();
    }

    // Two windows; the active one holds, besides decoys that a search must
    // pass over, the focused text field.
    void buildTree() {
        const auto node = [](std::bitset<64> states, QStringList children = {}) {
            Node made;
            made.states = states;
            made.children = std::move(children);
            return made;
        };
        auto& n = application.nodes;
        const QString base = "/org/a11y/atspi/accessible/";
        n[root] = node({}, {base + "w1", base + "w2"});
        n[base + "w1"] = node(states({showing}), {base + "old"});
        n[base + "old"] = node(states({showing, focused}));  // focus of a window in the background
        n[base + "w2"] = node(states({showing, active}), {base + "hidden", base + "table", base + "panel"});
        n[base + "hidden"] = node({}, {base + "ghost"});
        n[base + "ghost"] = node(states({focused}));
        n[base + "table"] = node(states({showing, manages}), {base + "cell"});
        n[base + "cell"] = node(states({focused}));
        n[base + "panel"] = node(states({showing}), {base + "label", base + "entry"});
        n[base + "label"] = node(states({showing}));
        Node entry = node(states({showing, focused, editable}));
        entry.interfaces << "org.a11y.atspi.Text"
                         << "org.a11y.atspi.EditableText";
        entry.text = U"héllo 𝒜 world";
        entry.selectionStart = 6;  // the 𝒜
        entry.selectionEnd = 7;
        n[base + "entry"] = entry;
    }
    Node entry() {
        QMutexLocker locker(&application.mutex);
        return application.nodes["/org/a11y/atspi/accessible/entry"];
    }
    void changeEntry(const std::function<void(Node&)>& change) {
        QMutexLocker locker(&application.mutex);
        change(application.nodes["/org/a11y/atspi/accessible/entry"]);
    }

    QString address;
    QThread worker;
    FakeApplication application;
    FakeRegistry registry;
    FakeLauncher launcher;
};

TEST_F(AtSpiAccessibilityTreeTest, FindsTheFocusedFieldOfTheProcessInItsActiveWindow) {
    AtSpiAccessibilityTree tree(address);
    const auto element = tree.focusedElement(::getpid());
    ASSERT_TRUE(element.ok()) << element.error().reason.toStdString();
    ASSERT_TRUE(*element);
    EXPECT_EQ((*element)->isSelectedTextSettable().value(), true);
    EXPECT_EQ((*element)->value().value(), QString("héllo 𝒜 world"));
    // In UTF-16 the 𝒜 is two units long.
    EXPECT_EQ((*element)->selectedTextRange().value(), (TextRange{6, 2}));

    // Another process has no application here.
    const auto other = tree.focusedElement(::getppid());
    ASSERT_TRUE(other.ok());
    EXPECT_FALSE(*other);
}

TEST_F(AtSpiAccessibilityTreeTest, ReplacesTheSelectedTextAndMovesTheSelectionInCharacters) {
    AtSpiAccessibilityTree tree(address);
    const auto element = tree.focusedElement(::getpid()).value();
    ASSERT_TRUE(element);

    ASSERT_TRUE(element->setSelectedTextRange({0, 5}).ok());
    EXPECT_EQ(entry().selectionStart, 0);
    EXPECT_EQ(entry().selectionEnd, 5);
    ASSERT_TRUE(element->setSelectedText("HI").ok());
    EXPECT_EQ(element->value().value(), QString("HI 𝒜 world"));

    // After the 𝒜 (UTF-16 index 5) is character 4; an empty range is a caret.
    ASSERT_TRUE(element->setSelectedTextRange({5, 0}).ok());
    EXPECT_EQ(entry().caret, 4);
    EXPECT_EQ(entry().selectionStart, -1);
    EXPECT_EQ(element->selectedTextRange().value(), (TextRange{5, 0}));
    ASSERT_TRUE(element->setSelectedTextRange({3, 2}).ok());  // no selection before: one is added
    EXPECT_EQ(entry().selectionStart, 3);
    EXPECT_EQ(entry().selectionEnd, 4);
    ASSERT_TRUE(element->setSelectedText("").ok());
    EXPECT_EQ(element->value().value(), QString("HI  world"));
}

TEST_F(AtSpiAccessibilityTreeTest, AReadOnlyFieldIsNotSettableAndASlowOneDoesNotAnswer) {
    AtSpiAccessibilityTree tree(address);
    const auto element = tree.focusedElement(::getpid()).value();
    ASSERT_TRUE(element);
    changeEntry([](Node& node) { node.states.reset(editable); });
    EXPECT_EQ(element->isSelectedTextSettable().value(), false);
    changeEntry([](Node& node) {
        node.states.set(editable);
        node.interfaces.removeAll("org.a11y.atspi.EditableText");
    });
    EXPECT_EQ(element->isSelectedTextSettable().value(), false);

    changeEntry([](Node& node) { node.slow = true; });
    const auto late = element->value();
    EXPECT_FALSE(late.ok());
}

TEST_F(AtSpiAccessibilityTreeTest, TheBusIsFoundThroughTheSessionBus) {
    QDBusConnection session(QStringLiteral("fake-launcher"));
    ASSERT_TRUE(session.registerService("org.a11y.Bus"));
    qunsetenv("AT_SPI_BUS_ADDRESS");

    AtSpiAccessibilityTree tree;
    const auto element = tree.focusedElement(::getpid());
    ASSERT_TRUE(element.ok()) << element.error().reason.toStdString();
    EXPECT_TRUE(*element);
}

}  // namespace
}  // namespace stashwell
