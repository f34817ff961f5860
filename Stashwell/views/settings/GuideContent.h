#pragma once
// The guide's table: fixed sections of rows, each a key (what the user
// presses or types, or a feature's short name) and what it does. Keys are
// written with this desktop's names: Ctrl where the Mac has Command, Print
// Screen for its screenshot keys. Titles are unique, and keys unique within
// a section.
#include <QList>
#include <QString>

namespace stashwell {

struct GuideRow {
    QString key;
    QString description;
};

struct GuideSection {
    QString title;
    QList<GuideRow> rows;
};

// The palette's shortcuts show the keys of its table (palette/PaletteShortcuts.h).
QList<GuideSection> guideSections();

}  // namespace stashwell
