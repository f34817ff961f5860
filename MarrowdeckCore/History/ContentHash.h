#pragma once
// The content hash that identifies a history item's content and is the key of
// de-duplication: "t:" for text or "i:" for image bytes, then the SHA-256
// digest as 64 lower-case hexadecimal digits. Pure functions, any thread.
#include <string>
#include <string_view>

namespace marrowdeck::ContentHasher {

// Hash of a text after CR LF became LF and white space and line breaks were
// trimmed at both ends; inner white space, case and normalisation count.
// Invalid UTF-8 is hashed as its repaired form (U+FFFD for bad bytes).
std::string textHash(std::string_view text);

// Hash of an image file's bytes exactly as stored.
std::string imageHash(std::string_view bytes);

}  // namespace marrowdeck::ContentHasher
