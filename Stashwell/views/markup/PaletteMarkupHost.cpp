#include "views/markup/PaletteMarkupHost.h"

#include "palette/MarkupSession.h"

namespace stashwell {

PaletteMarkupHost::PaletteMarkupHost(MarkupSession& session, QObject* parent)
    : MarkupEditorHost(parent), session_(session) {
    connect(&session_, &MarkupSession::pasteOfferChanged, this, &MarkupEditorHost::pasteOfferChanged);
}

void PaletteMarkupHost::closeEditor() { session_.close(); }

void PaletteMarkupHost::finish(bool paste) { session_.finish(paste); }

bool PaletteMarkupHost::pasteOffered() const { return session_.pasteOffered(); }

std::optional<QString> PaletteMarkupHost::pasteTargetName() const { return session_.pasteTargetName(); }

const Clock& PaletteMarkupHost::clock() const { return session_.clock(); }

void PaletteMarkupHost::panelMoved(QPoint origin) { session_.movePanel(origin); }

void PaletteMarkupHost::resetPanelPosition() { session_.resetPanelPosition(); }

}  // namespace stashwell
