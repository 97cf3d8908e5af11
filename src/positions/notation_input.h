#pragma once

#include "positions/lines.h"
#include "positions/notation.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace boardmime {

// Positions and games read from a stream, a line at a time: lines end at LF, CR or CRLF, a line
// longer than max_line_bytes is reported and skipped, and input that is not text (a picture given
// by mistake) is given up after a few lines with a message that says so, not a line of errors for
// each of its lines.
class NotationInput {
public:
    // `ahead`: bytes already taken from the stream, read before the rest (see LineReader).
    explicit NotationInput(std::istream& in, std::size_t max_bytes = max_line_bytes, std::string ahead = {});

    // What the next line completed, often nothing; no value at the end of the input, or once the
    // input was given up. The caller checks the stream's bad() for a read failure.
    std::optional<std::vector<ReadResult>> next();
    // The end of the input: what is still open is an error (see NotationReader::finish).
    std::vector<ReadResult> finish() { return reader_.finish(); }

    // After how many lines that look binary and do not read the input is given up, and why.
    static constexpr int binary_lines_allowed = 3;
    static std::string given_up_reason();

private:
    LineReader lines_;
    NotationReader reader_;
    std::size_t max_bytes_;
    std::string line_;
    std::size_t line_number_ = 0;
    int binary_lines_ = 0;
    bool given_up_ = false;
};

} // namespace boardmime
