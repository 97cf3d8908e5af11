#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace boardmime {

// The SHA-256 of the bytes, as 64 lower-case hexadecimal digits, as sha256sum prints it: a
// manifest's fingerprint of each file it names.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

} // namespace boardmime
