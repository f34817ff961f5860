#pragma once
#include "platform/KeySynthesizer.h"
#include "platform/OwnKeyEvents.h"

#include <QHash>
#include <QList>

namespace stashwell {

class FakeKeySynthesizer : public KeySynthesizer {
public:
    // A key code sent with its modifiers and number of presses.
    struct CodePress {
        std::uint32_t keyCode;
        Qt::KeyboardModifiers modifiers;
        int presses;
        bool operator==(const CodePress&) const = default;
    };

    Result<void> post(QKeyCombination combination) override {
        if (!acceptsInput) return PlatformError{QStringLiteral("the display takes no synthetic input")};
        posted.append(combination);
        return Result<void>::success();
    }
    Result<void> postKeyCode(std::uint32_t keyCode, Qt::KeyboardModifiers modifiers, int presses) override {
        if (!acceptsInput) return PlatformError{QStringLiteral("the display takes no synthetic input")};
        postedCodes.append({keyCode, modifiers, presses});
        return Result<void>::success();
    }
    std::optional<std::uint32_t> keyCode(QChar character) override {
        auto it = layout.constFind(character.toLower());
        if (it == layout.constEnd()) return std::nullopt;
        return *it;
    }
    OwnKeyEvents& ownEvents() override { return own; }

    bool acceptsInput = true;
    QList<QKeyCombination> posted;
    QList<CodePress> postedCodes;
    // X key codes of a US layout for the keys the app asks about.
    QHash<QChar, std::uint32_t> layout{
        {QChar('v'), 55}, {QChar('d'), 40}, {QChar('z'), 52}, {QChar('\b'), 22}};
    OwnKeyEvents own;
};

}  // namespace stashwell
