#pragma once
// How a key is written where the palette shows it: the caps of a shortcut
// in this desktop's names ("Ctrl", "Shift", "S"), and the one text they make
// ("Ctrl+Shift+S"). Command is Control here.
#include <QString>
#include <QStringList>

namespace stashwell::keycap {

inline const QString control = QStringLiteral("Ctrl");
inline const QString shift = QStringLiteral("Shift");
inline const QString alt = QStringLiteral("Alt");
inline const QString returnKey = QStringLiteral("↩");
inline const QString escape = QStringLiteral("esc");
inline const QString backspace = QStringLiteral("Backspace");

inline bool isModifier(const QString& cap) { return cap == control || cap == shift || cap == alt; }

// A modifier is followed by "+"; the keys after the modifiers are written
// side by side ("Ctrl+←→" for two arrows that share Control). A modifier
// alone ("double-tapping Ctrl") has no "+".
inline QString text(const QStringList& caps) {
    QString written;
    for (qsizetype i = 0; i < caps.size(); ++i) {
        written += caps[i];
        if (isModifier(caps[i]) && i + 1 < caps.size()) written += QLatin1Char('+');
    }
    return written;
}

}  // namespace stashwell::keycap
