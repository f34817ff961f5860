#pragma once
// Blanks every occurrence of a set of texts in one pass over the text
// (Aho-Corasick), so the work grows with the length of the text plus that of
// the texts, not with their product: searching a long line once per text
// would make a line of thousands of different addresses cost the square of
// its length.
#include <span>
#include <string>
#include <string_view>

namespace marrowdeck::occurrenceblanker {

// The text with every occurrence of every needle replaced by one space.
// Occurrences that overlap (one needle inside another, or two that share
// bytes) are replaced together by one space, so no piece of a needle is left
// behind; occurrences that only touch keep a space each. Empty needles and
// repeats are ignored. Bytes are compared as they are. Throws
// std::length_error when the different needles hold 4 GiB or more.
std::string blankAll(std::string_view text, std::span<const std::string_view> needles);

}  // namespace marrowdeck::occurrenceblanker
