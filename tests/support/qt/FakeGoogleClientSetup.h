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
    void saveClientConfiguration(const QString& id, const QString& newSecret, QObject*,
                                 std::function<void(bool)> done) override {
        ++saves;
        if (failSaves) {
            done(false);
            return;
        }
        clientID = trimmedField(id);
        const QString trimmed = trimmedField(newSecret);
        secret = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
        done(true);
    }

    QString clientID;
    std::optional<QString> secret;
    bool bundled = false;
    bool failSaves = false;
    int saves = 0;
};

}  // namespace palettetest
