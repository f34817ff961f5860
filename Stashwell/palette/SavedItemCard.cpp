#include "palette/SavedItemCard.h"

#include "foundation/Publish.h"
#include "palette/PaletteText.h"
#include "platform/Clock.h"
#include "services/CredentialStore.h"

#include <utility>

namespace stashwell {

SavedItemCard::SavedItemCard(Clock& clock, const CredentialStore& credentials, QObject* parent)
    : QObject(parent), clock_(clock), credentials_(credentials) {}

SavedItemCard::~SavedItemCard() = default;

void SavedItemCard::setDraft(const std::optional<SavedDraft>& draft) {
    publish(*this, draft_, draft, &SavedItemCard::draftChanged);
}

void SavedItemCard::setCommitting(bool committing) {
    publish(*this, committing_, committing, &SavedItemCard::committingChanged);
}

bool SavedItemCard::canCommit() const {
    if (!draft_ || committing_) return false;
    // The raw text counts: a password of spaces is a password.
    if (draft_->kind == marrowdeck::SavedKind::credential) return !draft_->secret.isEmpty();
    return !paletteText::trimmedWhitespace(draft_->value).isEmpty();
}

void SavedItemCard::toggleReveal(const QString& id) {
    revealWork_.reset();
    const quint64 reveal = ++revealCount_;
    if (revealedCredentialID_ == id) {
        setRevealedCredentialID(std::nullopt);
        setRevealedSecret(std::nullopt);
        return;
    }
    setRevealedCredentialID(id);
    setRevealedSecret(std::nullopt);
    revealWork_ = clock_.after(revealSeconds, [this] {
        auto running = std::move(revealWork_);
        ++revealCount_;
        setRevealedCredentialID(std::nullopt);
        setRevealedSecret(std::nullopt);
    });
    credentials_.read(id, this, [this, reveal](std::optional<QString> secret) {
        if (reveal != revealCount_) {
            if (secret) secret->fill(QChar(u' '));
            return;
        }
        setRevealedSecret(std::move(secret));
    });
}

void SavedItemCard::setRevealedCredentialID(const std::optional<QString>& id) {
    publish(*this, revealedCredentialID_, id, &SavedItemCard::revealedCredentialIDChanged);
}

void SavedItemCard::setRevealedSecret(std::optional<std::optional<QString>> secret) {
    if (revealedSecret_ == secret) return;
    std::optional<std::optional<QString>> previous = std::exchange(revealedSecret_, std::move(secret));
    emit revealedSecretChanged();
    // Whoever showed the password has let go of it by now; the last copy is
    // overwritten before it goes, so freed memory does not keep it.
    if (previous && *previous) (*previous)->fill(QChar(u' '));
}

}  // namespace stashwell
