/*
 * Wraps a LineReader and a NotationReader so that each call to next() reads one line from the
 * stream. An overlong line is passed to the reader's skip, and any other line is passed to feed.
 */
#include "positions/notation_input.h"

#include <utility>

namespace boardmime {

NotationInput::NotationInput(std::istream& in, std::size_t max_bytes, std::string ahead)
    : lines_(in, max_bytes, std::move(ahead)), max_bytes_(max_bytes)
{
}

std::optional<std::vector<ReadResult>> NotationInput::next()
{
    if (given_up_ || !lines_.next(line_))
        return std::nullopt;
    ++line_number_;
    if (lines_.too_long())
        return reader_.skip(too_long_reason(max_bytes_));
    std::vector<ReadResult> results = reader_.feed(line_);
    const bool failed = !results.empty() && std::holds_alternative<NotationError>(results.back());
    // The counter only goes up when a line's last result is an error and the line looks binary,
    // because && stops at the first false test. The third such line sets given_up_, and after that
    // next() returns no value without reading again.
    if (failed && looks_binary(line_) && ++binary_lines_ == binary_lines_allowed) {
        given_up_ = true;
        results.push_back(NotationError{line_number_, given_up_reason()});
    }
    return results;
}

std::string NotationInput::given_up_reason()
{
    return "this does not look like text of positions (a picture?): its lines hold bytes that no text has; the "
           "rest was not read";
}

} // namespace boardmime
