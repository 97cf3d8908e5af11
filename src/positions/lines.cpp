/*
 * Cuts input into lines and flags binary text. LineReader::next takes bytes first from the ones
 * already read ahead, then one at a time from the stream's buffer. It carries a pending-CR flag
 * from one call to the next, so a CRLF split across two calls still ends only one line. take_line
 * does the same cutting over text in memory, without copying. looks_binary checks a line one UTF-8
 * sequence at a time.
 */
#include "positions/lines.h"

#include "picture/error.h"

#include <utility>

namespace boardmime {

LineReader::LineReader(std::istream& in, std::size_t max_bytes, std::string ahead)
    : in_(in), max_bytes_(max_bytes), ahead_(std::move(ahead))
{
}

bool LineReader::next(std::string& line)
{
    line.clear();
    too_long_ = false;
    std::streambuf* const buffer = in_.rdbuf();
    using Traits = std::streambuf::traits_type;
    // The stream may have ended while the bytes ahead were read: they are still to come.
    const auto stream_left = [&] { return in_.good() && buffer != nullptr; };
    // Nothing is left ahead and the stream is unusable, so fail at once, as reading past the end
    // of a stream does.
    if (ahead_at_ == ahead_.size() && !stream_left()) {
        in_.setstate(std::ios::failbit);
        return false;
    }
    bool any = false;
    for (;;) {
        int c = Traits::eof();
        if (ahead_at_ < ahead_.size()) {
            c = Traits::to_int_type(ahead_[ahead_at_++]);
        } else if (stream_left()) {
            try {
                c = buffer->sbumpc();
            } catch (...) {
                // A buffer that throws is reported through badbit, which the caller can tell apart
                // from a plain end.
                in_.setstate(std::ios::badbit);
                return false;
            }
        }
        if (c == Traits::eof()) {
            // eofbit alone when a last line with no line end was returned, and failbit too when
            // nothing came, so that a loop over next stops.
            in_.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            after_cr_ = false;
            return any;
        }
        // With "a\r\nb", the CR returns "a", then the next call drops the LF and returns "b".
        if (after_cr_) {
            after_cr_ = false;
            if (c == '\n')
                continue;
        }
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r') {
            after_cr_ = true;
            return true;
        }
        if (too_long_)
            continue;
        // Once the bound is reached, the line is emptied and the rest up to its end is consumed
        // without being kept.
        if (line.size() == max_bytes_) {
            too_long_ = true;
            std::string().swap(line); // gives the memory back
            continue;
        }
        line += Traits::to_char_type(c);
    }
}

std::string_view take_line(std::string_view& rest, bool& more)
{
    const std::size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    more = end != std::string_view::npos;
    if (!more) {
        rest = {};
        return line;
    }
    // A lone CR or LF is one byte and a CR followed by LF is two. A CR as the very last byte is
    // taken alone.
    const std::size_t after = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? end + 2 : end + 1;
    rest.remove_prefix(after);
    return line;
}

bool looks_binary(std::string_view line)
{
    for (std::size_t at = 0; at < line.size();) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            return true;
        const std::size_t length = utf8_length(line, at);
        // A length of 0 is taken as bytes that are not UTF-8.
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

} // namespace boardmime
