/*
 * Both hashes go through one helper, which digests the bytes and writes them as hex after a
 * prefix, so a text and an image with equal bytes still get different keys. Text is first
 * repaired, then has its line ends unified, then is trimmed, each step working on the result of
 * the one before.
 */
#include "MarrowdeckCore/History/ContentHash.h"

#include <stdexcept>

#include <openssl/evp.h>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/TextAnalysis.h"

namespace marrowdeck::ContentHasher {
namespace {

std::string prefixedDigest(std::string_view prefix, std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        // Only a broken libcrypto gets here; a wrong hash would merge items.
        throw std::runtime_error("SHA-256 is unavailable.");
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string result(prefix);
    result.reserve(prefix.size() + 2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        result.push_back(hex[digest[i] >> 4]);
        result.push_back(hex[digest[i] & 0x0F]);
    }
    return result;
}

}  // namespace

std::string textHash(std::string_view text) {
    const std::string valid = unicode::repairUtf8(text);
    std::string unified;
    unified.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        // Drops a CR only directly before an LF: "a\r\nb" becomes "a\nb", while a lone CR stays.
        if (valid[i] == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n') continue;
        unified.push_back(valid[i]);
    }
    return prefixedDigest("t:", TextAnalysis::trimmed(unified));
}

std::string imageHash(std::string_view bytes) { return prefixedDigest("i:", bytes); }

}  // namespace marrowdeck::ContentHasher
