#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace boardmime {

// What a run says it has done ("rendered 120 of 400"), and whether it writes the log lines off a
// terminal (a run that never had them keeps its logs unchanged without them).
struct ProgressWording {
    std::string_view done = "rendered";
    bool lines_off_terminal = true;
};

// How far a bulk run (boardmime-render, boardmime-read) is, on standard error. On a terminal, once
// a run has lasted half a second, one line is rewritten in place with a carriage return: pictures
// done, of how many when the total is known, the rate and the time left; a summary line ends it.
// Quick runs print nothing. Elsewhere (a log, a pipe) a line every 100 pictures once a run is past
// 300, as always, when the wording keeps them.
class Progress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    Progress(std::ostream& err, bool terminal, std::optional<std::size_t> total,
             Clock clock = std::chrono::steady_clock::now, ProgressWording wording = {});

    void picture_written();
    // A message for the user, such as a bad line, on a line of its own above the progress line.
    void note(std::string_view message);
    // The summary, when the progress line was shown.
    void finish();

private:
    double seconds() const;
    std::string status() const;
    void draw(const std::string& text);

    std::ostream& err_;
    bool terminal_;
    std::optional<std::size_t> total_;
    Clock clock_;
    ProgressWording wording_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_drawn_;
    std::size_t done_ = 0;
    std::size_t shown_length_ = 0; // of the line in place; 0 while none is shown
    bool finished_ = false;
};

} // namespace boardmime
