#include "palette/SavedItemCard.h"

#include "palette/PaletteText.h"
#include "palette/Publish.h"
#include "platform/Clock.h"
#include "services/CredentialStore.h"

namespace stashwell {

SavedItemCard::SavedItemCard(Clock& clock, const CredentialStore& credentials, QObject* parent)
    : QObject(parent), clock_(clock), credentials_(credentials) {}

SavedItemCard::~SavedItemCard() = default;

void SavedItemCard::setDraft(const std::optional<SavedDraft>& draft) {
    publish(*this, draft_, draft, &SavedItemCard::draftChanged);
}

bool SavedItemCard::canCommit() const {
    if (!draft_) return false;
    // The raw text counts: a password of spaces is a password.
    if (draft_->kind == marrowdeck::SavedKind::credential) return !draft_->secret.isEmpty();
    return !paletteText::trimmedWhitespace(draft_->value).isEmpty();
}

void SavedItemCard::toggleReveal(const QString& id) {
    revealWork_.reset();
    if (revealedCredentialID_ == id) {
        setRevealedCredentialID(std::nullopt);
        return;
    }
    setRevealedCredentialID(id);
    revealWork_ = clock_.after(revealSeconds, [this] {
        auto running = std::move(revealWork_);
        setRevealedCredentialID(std::nullopt);
    });
}

std::optional<QString> SavedItemCard::revealedSecret() const {
    if (!revealedCredentialID_) return std::nullopt;
    return credentials_.read(*revealedCredentialID_);
}

void SavedItemCard::setRevealedCredentialID(const std::optional<QString>& id) {
    publish(*this, revealedCredentialID_, id, &SavedItemCard::revealedCredentialIDChanged);
}

}  // namespace stashwell
