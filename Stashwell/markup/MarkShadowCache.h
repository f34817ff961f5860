#pragma once
// The rendered shadows of a document's marks. Blurring a mark's shadow is
// the costly part of a frame, and a drag changes one mark at a time, so each
// mark's layers are kept and laid again until the mark itself, the unit or
// the painter's target changes. An entry remembers what it was rendered
// from, so an undo, a redo, an edit or a move is seen by comparison and no
// caller has to announce it. Main thread only.
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

#include "markup/Mark.h"
#include "markup/ShadowLayer.h"

namespace stashwell {

class MarkShadowCache {
public:
    // The layers of `mark` for `target`: the kept ones when they were
    // rendered from an equal mark with an equal unit and target, else the
    // ones `render` makes, kept in their place. A mark without an id is
    // never kept.
    const ShadowedLayers& layers(const Mark& mark, double unit, const ShadowTarget& target,
                                 const std::function<ShadowedLayers()>& render);
    // Forgets the layers of every mark not in `marks`.
    void keepOnly(const QList<Mark>& marks);

    int size() const { return int(entries_.size()); }
    // How many layers were rendered since the cache was made.
    int renderCount() const { return renderCount_; }

private:
    struct Entry {
        Mark mark;
        double unit = 0;
        ShadowTarget target;
        ShadowedLayers layers;
    };

    QHash<QString, Entry> entries_;
    ShadowedLayers uncached_;
    int renderCount_ = 0;
};

}  // namespace stashwell
