/*
 * Prints progress lines on the given error stream, counting pictures as they are reported.
 */
#include "render/progress.h"

#include <ostream>

namespace boardmime {

namespace {

constexpr std::size_t progress_threshold = 300;
constexpr std::size_t progress_step = 100;

} // namespace

Progress::Progress(std::ostream& err, std::optional<std::size_t> total) : err_(err), total_(total) {}

void Progress::picture_written()
{
    ++written_;
    // With a total of 2047, this prints at 100, 200 and so on up to 2000, then at 2047. Without a
    // total, the first line comes at 400.
    const bool due = total_ ? *total_ > progress_threshold && (written_ % progress_step == 0 || written_ == *total_)
                            : written_ > progress_threshold && written_ % progress_step == 0;
    if (!due)
        return;
    err_ << "rendered " << written_;
    if (total_)
        err_ << " of " << *total_;
    err_ << '\n';
}

} // namespace boardmime
