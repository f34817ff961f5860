#pragma once
// Other applications' interfaces through AT-SPI: the accessibility bus (whose
// address the session bus's org.a11y.Bus gives), the registry's list of
// applications, each matched to its process by the bus, and the Text and
// EditableText interfaces of the focused element. AT-SPI counts text offsets
// in characters (code points); they are turned into UTF-16 units here.
// Every call waits at most messagingTimeout. One thread at a time: paste undo
// asks it on a worker of its own, never on the main thread.
#include "platform/AccessibilityTree.h"

#include <QString>

namespace stashwell {

class AtSpiAccessibilityTree final : public AccessibilityTree {
public:
    // How many elements the search for the focused one looks at, at most:
    // an application with a larger visible tree counts as not answering.
    static constexpr int maxElementsSearched = 2000;
    // How long the whole search may take.
    static constexpr double searchSeconds = 1.0;

    // `busAddress` names the accessibility bus directly (tests); empty asks
    // the session bus for it.
    explicit AtSpiAccessibilityTree(QString busAddress = {});
    ~AtSpiAccessibilityTree() override;

    Result<std::shared_ptr<AccessibleElement>> focusedElement(std::int64_t processId) override;

private:
    Result<QString> busAddress() const;

    QString givenAddress_;
    QString connectionName_;
    bool connected_ = false;
};

}  // namespace stashwell
