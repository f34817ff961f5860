#pragma once
// One entry of the actions panel: what it is called, how it is shown and
// found, and what it does.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "palette/PaletteShortcuts.h"

namespace stashwell {

struct PaletteAction {
    // Stable per action, unique within one list.
    QString id;
    QString title;
    // The name of the symbol shown beside the title.
    QString symbol;
    // The heading it is listed under.
    QString section;
    // The key that runs it, shown beside it; none for none.
    std::optional<PaletteShortcut> shortcut;
    // Further lower-case words the filter matches, separated by spaces.
    QString keywords;
    bool isDestructive = false;
    // Runs on the main thread when the entry is chosen.
    std::function<void()> perform;

    // The key caps shown beside it ("Ctrl", "C"), empty for none.
    QStringList keyCaps() const { return shortcut ? stashwell::keyCaps(*shortcut) : QStringList(); }
};

}  // namespace stashwell
