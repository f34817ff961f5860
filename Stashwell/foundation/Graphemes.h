#pragma once
// Cutting text where the user sees a character end.
#include <QString>
#include <QTextBoundaryFinder>

namespace stashwell {

// The first `count` characters as the user sees them: an emoji or an
// accented letter counts once and is never cut in half.
inline QString firstGraphemes(const QString& text, qsizetype count) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        const qsizetype next = characters.toNextBoundary();
        if (next < 0) return text;
        end = next;
    }
    return text.left(end);
}

}  // namespace stashwell
