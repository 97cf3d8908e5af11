/*
 * Checks that sha256_hex gives the same hex digest as sha256sum for an empty input, a three-byte
 * text and a 56-byte text.
 */
#include "commands/fingerprint.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace boardmime {
namespace {

TEST(Fingerprint, IsTheSha256ThatSha256sumPrints)
{
    const struct {
        std::string_view text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    // Each text's characters are reinterpreted as unsigned bytes for sha256_hex. On a mismatch,
    // the text is printed with the failure.
    for (const auto& c : cases)
        EXPECT_EQ(sha256_hex({reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size()}), c.digest)
            << c.text;
}

} // namespace
} // namespace boardmime
