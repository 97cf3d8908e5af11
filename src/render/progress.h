#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>

namespace boardmime {

// Progress of a long run on standard error: with more than 300 pictures, "rendered 100 of 2047"
// every 100 pictures and at the last; "of" only when the total was counted ahead.
class Progress {
public:
    Progress(std::ostream& err, std::optional<std::size_t> total);

    // Called once for each picture written, in input order.
    void picture_written();

private:
    std::ostream& err_;
    std::optional<std::size_t> total_;
    std::size_t written_ = 0;
};

} // namespace boardmime
