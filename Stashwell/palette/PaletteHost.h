#pragma once
// What the palette's cards and tabs ask of the palette around them: the
// card or surface over the list, closing a card, the search field's focus,
// the status (toasts, and outcomes told late), the search, and the shell's
// commands. The palette model implements it and hands itself to the objects
// it owns, so none of them includes the model. Main thread only.
#include <optional>

#include "palette/PaletteCommand.h"
#include "palette/PaletteOverlay.h"
#include "palette/ToastKind.h"

namespace stashwell {

class PaletteStatus;
class SearchSession;

class PaletteHost {
public:
    // The card or surface over the list.
    virtual const std::optional<PaletteOverlay>& overlay() const = 0;
    virtual void setOverlay(const std::optional<PaletteOverlay>& overlay) = 0;
    // The card goes and the search field takes the focus.
    virtual void closeCard() = 0;
    // Asks the search field to take the keyboard focus.
    virtual void bumpSearchFocus() = 0;
    // The toast, the target application and the keyboard trust.
    virtual PaletteStatus& status() = 0;
    virtual SearchSession& search() = 0;
    // Hands a command to the shell.
    virtual void send(const PaletteCommand& command) = 0;
    // Tells how something asked for ended once the palette may have moved
    // on (the keyring answered): the toast, and a desktop notification while
    // the palette is hidden.
    virtual void tell(const QString& text, ToastKind kind = ToastKind::confirmation) = 0;

protected:
    ~PaletteHost() = default;
};

}  // namespace stashwell
