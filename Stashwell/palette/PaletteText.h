#pragma once
// The trims and splits of text that the palette's operations share.
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Graphemes.h"

namespace stashwell::paletteText {

inline bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028) ||
           c == QChar(0x2029);
}

// Without white space at both ends, line breaks kept.
inline QString trimmedSpaces(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].isSpace() && !isLineBreak(text[start])) ++start;
    while (end > start && text[end - 1].isSpace() && !isLineBreak(text[end - 1])) --end;
    return text.mid(start, end - start);
}

// Without spaces and tabs at both ends.
inline QString trimmedSpacesAndTabs(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

// Without white space and line breaks at both ends.
inline QString trimmedWhitespace(const QString& text) { return text.trimmed(); }

inline std::string utf8(const QString& text) { return text.toStdString(); }
inline QString qt(const std::string& text) { return QString::fromStdString(text); }
inline QString qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
inline QString qt(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text) : QString();
}

using stashwell::firstGraphemes;

}  // namespace stashwell::paletteText
