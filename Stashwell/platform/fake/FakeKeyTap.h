#pragma once
#include "platform/KeyTap.h"

#include <QHash>
#include <QSet>

namespace stashwell {

class FakeKeyTap : public KeyTap {
    Q_OBJECT

public:
    Result<void> install(KeyTapRules& rules, KeyTapReceiver& receiver) override {
        ++installs;
        if (!canInstall) return PlatformError{QStringLiteral("no XInput 2.1")};
        rules_ = &rules;
        receiver_ = &receiver;
        return Result<void>::success();
    }
    void stop() override {
        rules_ = nullptr;
        receiver_ = nullptr;
    }
    bool isInstalled() const override { return receiver_ != nullptr; }
    void keysChanged() override {
        ++keyChanges;
        if (rules_) decided = rules_->decidedKeys();
    }
    bool isKeyDown(std::uint32_t keyCode) const override { return down.contains(keyCode); }
    std::optional<double> lastKeyDownAt() const override { return lastKeyDown; }
    bool isSecureInput() const override { return secureInput; }
    std::optional<std::uint32_t> keyCode(Qt::Key key) const override {
        auto it = layout.constFind(key);
        if (it == layout.constEnd()) return std::nullopt;
        return *it;
    }

    // The user's event, routed as the real tap routes it: decided when the
    // rules ask for it, else observed. True when it was swallowed; an event
    // while not installed reaches nobody.
    bool deliver(const KeyEvent& event) {
        if (!receiver_) return false;
        if (rules_->needsSyncDecision(event)) {
            ++decisions;
            return receiver_->decide(event);
        }
        receiver_->observe(event);
        return false;
    }

    bool canInstall = true;
    int installs = 0;
    int keyChanges = 0;
    int decisions = 0;                 // events delivered for a decision
    KeyTapRules::DecidedKeys decided;  // as last read by keysChanged()
    QSet<std::uint32_t> down;          // keys held now
    std::optional<double> lastKeyDown;
    bool secureInput = false;
    QHash<Qt::Key, std::uint32_t> layout{{Qt::Key_Print, 107}};

private:
    KeyTapRules* rules_ = nullptr;
    KeyTapReceiver* receiver_ = nullptr;
};

}  // namespace stashwell
