// libFuzzer entry point: any bytes must either decode or throw UserError; anything else (a
// sanitizer report, another exception, a hang, an oversized allocation) is a finding.
#include "picture/error.h"
#include "picture/jpeg.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const boardmime::Picture picture = boardmime::decode_jpeg({data, size});
        if (std::uint64_t(picture.width()) * std::uint64_t(picture.height()) > boardmime::max_jpeg_pixels)
            std::abort();
    } catch (const boardmime::UserError&) {
    }
    return 0;
}
