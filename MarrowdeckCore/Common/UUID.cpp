/*
 * Turns sixteen random bytes from OpenSSL into UUID text, keeping no state between calls.
 */
#include "MarrowdeckCore/Common/UUID.h"

#include <array>
#include <cstdio>
#include <stdexcept>

#include <openssl/rand.h>

namespace marrowdeck {

std::string makeUUID() {
    std::array<unsigned char, 16> bytes{};
    // Without this check a failed draw could leave the zeroed buffer in use and repeat
    // identifiers.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("The system could not produce random bytes for a new identifier.");
    }
    // Only the version and variant bits are forced: 0xAB in byte 6 becomes 0x4B, 0xFF in byte 8
    // becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);

    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes group the digits 8-4-4-4-12.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace marrowdeck
