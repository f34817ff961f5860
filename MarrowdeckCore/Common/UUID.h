#pragma once
#include <string>

namespace marrowdeck {

// A new random (version 4) UUID in its canonical 36-character form with
// upper-case hexadecimal digits, from the system's cryptographic generator.
std::string makeUUID();

}  // namespace marrowdeck
