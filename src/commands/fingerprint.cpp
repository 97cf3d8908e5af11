/*
 * Hashes a byte span with Nettle's SHA-256 and spells the 32-byte digest in hexadecimal.
 */
#include "commands/fingerprint.h"

#include <nettle/sha2.h>

namespace boardmime {

std::string sha256_hex(std::span<const std::uint8_t> bytes)
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), bytes.data());
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : digest) {
        // High nibble first, so the byte 0xA3 becomes "a3".
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace boardmime
