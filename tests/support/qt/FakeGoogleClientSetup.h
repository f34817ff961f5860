#pragma once
// The user's Google client kept in memory; a save can be made to fail.
#include "calendar/GoogleClientSetup.h"

namespace palettetest {

struct FakeGoogleClientSetup final : stashwell::GoogleClientSetup {
    QString storedClientID() const override { return clientID; }
    std::optional<QString> storedSecret() const override { return secret; }
    bool hasBundledClientID() const override { return bundled; }
    bool isConfigured() const override {
        return bundled || (!trimmedField(clientID).isEmpty() && secret && !secret->isEmpty());
    }
    bool saveClientConfiguration(const QString& id, const QString& newSecret) override {
        ++saves;
        if (failSaves) return false;
        clientID = trimmedField(id);
        const QString trimmed = trimmedField(newSecret);
        secret = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
        return true;
    }

    QString clientID;
    std::optional<QString> secret;
    bool bundled = false;
    bool failSaves = false;
    int saves = 0;
};

}  // namespace palettetest
