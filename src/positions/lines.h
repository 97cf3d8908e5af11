#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace boardmime {

// The longest line read, in bytes: a GGF game with long comments needs a few kilobytes, and a
// bound keeps one endless line from taking all memory. A longer line is skipped and reported.
inline constexpr std::size_t max_line_bytes = std::size_t(1) << 20;

// Cuts a stream into lines ended by LF, CR or CRLF, so that files from old Macs, Windows and Unix
// read alike. A line longer than the bound is read past without being kept.
class LineReader {
public:
    // `ahead`: bytes already taken from the stream (to tell what it holds), read before the rest.
    explicit LineReader(std::istream& in, std::size_t max_bytes = max_line_bytes, std::string ahead = {});

    // The next line without its end; false at the end of the input (or when reading it fails:
    // see the stream's bad()). After a line past the bound, `line` is empty and too_long() is true.
    bool next(std::string& line);
    bool too_long() const { return too_long_; }

private:
    std::istream& in_;
    std::size_t max_bytes_;
    std::string ahead_;
    std::size_t ahead_at_ = 0;
    bool too_long_ = false;
    // A CR ended the last line: an LF right after it belongs to that end. Remembered rather than
    // looked for, so that a line from a pipe is taken as soon as its CR arrives.
    bool after_cr_ = false;
};

// The same for text in memory: takes the next line off the front of `rest`, which is then what
// follows the line's end; `more` tells whether a line end came, so that another line follows,
// if only an empty one.
std::string_view take_line(std::string_view& rest, bool& more);

// Whether a line holds what no text of positions does: a control character other than a tab, or
// bytes that are not UTF-8. Pictures and other binary files given as input show this at once.
bool looks_binary(std::string_view line);

} // namespace boardmime
