// libFuzzer entry point: any bytes must either decode or throw BmpError;
// anything else (a sanitizer report, another exception, a hang, an oversized
// allocation) is a finding.
#include "picture/bmp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const boardmime::Picture picture = boardmime::decode_bmp({data, size});
        // A picture must be backed by its file: at least one bit per pixel when stored plainly,
        // and within the run-length allowance (1024 pixels a byte) when compressed.
        const std::uint64_t pixels = std::uint64_t(picture.width()) * std::uint64_t(picture.height());
        if (pixels > std::uint64_t(1024) * size)
            std::abort();
    } catch (const boardmime::BmpError&) {
    }
    return 0;
}
