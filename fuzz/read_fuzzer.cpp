// libFuzzer entry point for boardmime-read's whole reading of one file, BMP, PNG or JPEG, with the
// looks at every text resolution the reader knows: any bytes
// must give a reading or throw UserError; anything else (a sanitizer report, another exception,
// a hang, an oversized allocation) is a finding, and so is a reading that breaks its own rules.
#include "commands/read_pictures.h"
#include "picture/error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const std::vector<boardmime::WindowLooks>& looks()
{
    static const std::vector<boardmime::WindowLooks> drawn = boardmime::reader_looks();
    return drawn;
}

int unknown_cells(const boardmime::WindowReading& reading)
{
    int count = 0;
    for (const auto& column : reading.cells)
        count += int(std::count(column.begin(), column.end(), '?'));
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using boardmime::Verdict;
    try {
        const boardmime::WindowReading reading = boardmime::read_picture_bytes({data, size}, looks());
        const bool rejected_blank = unknown_cells(reading) == 64 && !reading.side && !reading.black_count &&
                                    !reading.white_count;
        switch (reading.verdict) {
        case Verdict::rejected:
            if (!rejected_blank || reading.detail.empty())
                std::abort();
            break;
        case Verdict::inconsistent:
            if (reading.detail.empty())
                std::abort();
            break;
        case Verdict::warned:
            // A warning names what was read with a small margin; everything was read.
            if (reading.detail.empty() || !reading.side || !reading.black_count || !reading.white_count)
                std::abort();
            break;
        case Verdict::exact:
            // Only the eight cells under a banner may stay unknown in an exact reading.
            if (!reading.detail.empty() || !reading.side || !reading.black_count || !reading.white_count ||
                unknown_cells(reading) != (reading.banner == "-" ? 0 : 8))
                std::abort();
            break;
        }
    } catch (const boardmime::UserError&) {
    }
    return 0;
}

// fontconfig loses a block in FcInit that only FcFini frees (see tests/core/lsan_suppressions.cpp);
// the looks draw text, so the leak checker would stop every run on it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
