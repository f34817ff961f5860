/*
 * Scans text for a name followed by a bracketed address, trying each code point as a start until
 * one matches. matchAt skips leading white space and then tries the quoted form before the bare
 * one; both rely on addressEnd to check the bracketed part. The lookups store their last answer in
 * members, so a matcher changes as it searches and has to be moved forward through the text. first
 * and all each use a matcher of their own.
 */
#include "MarrowdeckCore/TextTools/NamedEmailMatcher.h"

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/TextClasses.h"

namespace marrowdeck {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The characters a bare name cannot hold.
bool isDelimiter(char c) { return c == '"' || c == '<' || c == '>' || c == ',' || c == ';' || c == '\n'; }

}  // namespace

NamedEmailMatcher::NamedEmailMatcher(std::string_view text) : text_(text) {}

std::optional<NamedEmailMatch> NamedEmailMatcher::first(std::string_view text) {
    return NamedEmailMatcher(text).find(0);
}

std::vector<NamedEmailMatch> NamedEmailMatcher::all(std::string_view text) {
    NamedEmailMatcher matcher(text);
    std::vector<NamedEmailMatch> matches;
    std::size_t from = 0;
    while (auto match = matcher.find(from)) {
        // A match holds at least "<x@y>", so `from` always grows and the loop ends.
        from = match->whole.end;
        matches.push_back(*match);
    }
    return matches;
}

std::optional<NamedEmailMatch> NamedEmailMatcher::find(std::size_t from) {
    // Without an angle bracket ahead nothing can match.
    if (text_.find('<', from) == npos) return std::nullopt;
    std::size_t start = from;
    while (start < text_.size()) {
        if (auto match = matchAt(start)) return match;
        textclasses::nextCodePoint(text_, start);
    }
    return std::nullopt;
}

std::optional<NamedEmailMatch> NamedEmailMatcher::matchAt(std::size_t start) {
    // The leading \s* is greedy, and giving back white space never helps: a
    // name that starts inside it reaches the same bracket.
    if (!(nonSpaceFrom_ <= start && start <= nonSpace_)) {
        nonSpaceFrom_ = start;
        nonSpace_ = skipWhitespace(start);
    }
    const std::size_t nameStart = nonSpace_;
    if (nameStart >= text_.size()) return std::nullopt;
    if (text_[nameStart] == '"') {
        if (auto match = quotedAt(start, nameStart)) return match;
    }
    return bareAt(start, nameStart);
}

std::optional<NamedEmailMatch> NamedEmailMatcher::quotedAt(std::size_t start, std::size_t quote) {
    const std::size_t from = quote + 1;
    // The stored quote holds for any position from quoteFrom_ up to it. A stored npos means no
    // quote is left, which stays true for all later positions.
    if (!(quoteFrom_ != npos && quoteFrom_ <= from && (quote_ == npos || from <= quote_))) {
        quoteFrom_ = from;
        quote_ = text_.find('"', from);
    }
    const std::size_t closing = quote_;
    if (closing == npos) return std::nullopt;
    if (closing != quoteAngleFor_) {
        quoteAngleFor_ = closing;
        quoteAngle_ = skipWhitespace(closing + 1);
    }
    const std::size_t angle = quoteAngle_;
    const std::size_t end = addressEnd(angle);
    if (end == npos) return std::nullopt;
    NamedEmailMatch match;
    match.whole = {start, end};
    match.quotedName = {quote + 1, closing};
    match.address = {angle + 1, end - 1};
    return match;
}

std::optional<NamedEmailMatch> NamedEmailMatcher::bareAt(std::size_t start, std::size_t nameStart) {
    // Starts within one run of name characters share the delimiter that ends it, so the run is
    // scanned once and not again from each of its letters.
    if (!(delimiterFrom_ != npos && delimiterFrom_ <= nameStart && nameStart <= delimiter_)) {
        delimiterFrom_ = nameStart;
        delimiter_ = nameStart;
        while (delimiter_ < text_.size() && !isDelimiter(text_[delimiter_])) ++delimiter_;
    }
    const std::size_t delimiter = delimiter_;
    if (delimiter >= text_.size()) return std::nullopt;
    // The lazy name stops where only white space is left before the bracket;
    // white space may run on across line feeds, the name may not.
    if (delimiter != delimiterAngleFor_) {
        delimiterAngleFor_ = delimiter;
        delimiterAngle_ = text_[delimiter] == '\n' ? skipWhitespace(delimiter) : delimiter;
    }
    const std::size_t angle = delimiterAngle_;
    const std::size_t end = addressEnd(angle);
    if (end == npos) return std::nullopt;
    std::size_t nameEnd = delimiter;
    while (nameEnd > nameStart) {
        std::size_t previous = nameEnd;
        if (!unicode::isWhitespace(textclasses::previousCodePoint(text_, previous))) break;
        nameEnd = previous;
    }
    NamedEmailMatch match;
    match.whole = {start, end};
    match.bareName = {nameStart, nameEnd};
    match.address = {angle + 1, end - 1};
    return match;
}

std::size_t NamedEmailMatcher::addressEnd(std::size_t angle) {
    if (angle >= text_.size() || text_[angle] != '<') return npos;
    // Failures are remembered too, as npos, so a bad bracket reached from many starts is examined
    // once.
    if (angle == angle_) return angleEnd_;
    std::size_t stop = angle + 1;
    while (stop < text_.size() && text_[stop] != '<' && text_[stop] != '>') {
        std::size_t next = stop;
        if (unicode::isWhitespace(textclasses::nextCodePoint(text_, next))) break;
        stop = next;
    }
    // The search leaves out the first and last byte of the address. In "<a@b>" stop is 4 and the
    // one byte searched is the "@"; in "<@ab>" it is "a", so that fails. Testing stop against
    // angle + 4 first also keeps the length from wrapping below zero on "<>".
    std::size_t end = npos;
    // The address needs an "@" with at least one character on each side.
    if (stop < text_.size() && text_[stop] == '>' && stop >= angle + 4 &&
        text_.substr(angle + 2, stop - angle - 3).find('@') != npos) {
        end = stop + 1;
    }
    angle_ = angle;
    angleEnd_ = end;
    return end;
}

// Steps by whole code points, so the result never splits a character. It can equal the text size,
// which callers check before reading there.
std::size_t NamedEmailMatcher::skipWhitespace(std::size_t offset) const {
    while (offset < text_.size()) {
        std::size_t next = offset;
        if (!unicode::isWhitespace(textclasses::nextCodePoint(text_, next))) break;
        offset = next;
    }
    return offset;
}

}  // namespace marrowdeck
