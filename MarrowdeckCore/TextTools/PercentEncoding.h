#pragma once
// URL percent-encoding of the local transforms.
#include <optional>
#include <string>
#include <string_view>

namespace marrowdeck::percentencoding {

// Every byte outside ASCII letters, digits and - . _ ~ ! $ ' ( ) * , ; : @ /
// (the query characters without & = + ?) as %XX with upper-case digits.
std::string encode(std::string_view text);
// The text with every %XX decoded; none when a "%" lacks two hex digits or
// the decoded bytes are not UTF-8. "+" stays as it is.
std::optional<std::string> decode(std::string_view text);

}  // namespace marrowdeck::percentencoding
