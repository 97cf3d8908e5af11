/*
 * Reports a bulk run's progress on an error stream. Each picture_written counts one picture. Off a
 * terminal it writes a plain line at fixed steps. On a terminal it redraws one status line in
 * place, but only after a quiet start and no more often than the redraw interval. note puts a
 * message on its own line above the status line, and finish replaces that line with a summary and
 * stops all later redraws. shown_length_ is the state they share: the width of the line in place,
 * zero when none is up.
 */
#include "commands/progress.h"

#include <cstdio>
#include <ostream>

namespace boardmime {

namespace {

// Off a terminal: the lines logs have always had.
constexpr std::size_t log_threshold = 300;
constexpr std::size_t log_step = 100;
// On a terminal: nothing for a run this short, then a redraw at most this often.
constexpr std::chrono::milliseconds quiet_start{500};
constexpr std::chrono::milliseconds redraw_interval{200};

std::string duration(double seconds)
{
    // Rounds to the nearest second, so 3725.4 gives "1:02:05" and 59.6 gives "1:00".
    const auto whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

std::string rate(double per_second)
{
    char text[32];
    // One decimal below ten per second ("4.3"), whole numbers above ("123").
    std::snprintf(text, sizeof text, per_second < 10 ? "%.1f" : "%.0f", per_second);
    return text;
}

} // namespace

Progress::Progress(std::ostream& err, bool terminal, std::optional<std::size_t> total, Clock clock,
                   ProgressWording wording)
    : err_(err), terminal_(terminal), total_(total), clock_(std::move(clock)), wording_(wording), start_(clock_()),
      last_drawn_(start_)
{
}

double Progress::seconds() const { return std::chrono::duration<double>(clock_() - start_).count(); }

std::string Progress::status() const
{
    const double elapsed = seconds();
    const double per_second = elapsed > 0 ? double(done_) / elapsed : 0;
    std::string text = std::string(wording_.done) + " " + std::to_string(done_);
    if (total_ && *total_ > 0)
        text += " of " + std::to_string(*total_) + " (" + std::to_string(done_ * 100 / *total_) + "%)";
    text += ", " + rate(per_second) + " pictures/s";
    if (total_ && *total_ > done_ && per_second > 0)
        text += ", about " + duration(double(*total_ - done_) / per_second) + " left";
    return text;
}

void Progress::draw(const std::string& text)
{
    // Spaces over what is left of a longer line before, and no terminal escapes: any terminal
    // understands a carriage return.
    err_ << '\r' << text;
    if (text.size() < shown_length_)
        err_ << std::string(shown_length_ - text.size(), ' ') << '\r' << text;
    err_.flush();
    shown_length_ = text.size();
    last_drawn_ = clock_();
}

void Progress::picture_written()
{
    ++done_;
    if (!terminal_) {
        if (!wording_.lines_off_terminal)
            return;
        // With a total of 450, lines come at 100, 200, 300, 400 and 450; with no total, only from
        // 400 on, since 300 is not past the threshold.
        if (total_ ? *total_ > log_threshold && (done_ % log_step == 0 || done_ == *total_)
                   : done_ > log_threshold && done_ % log_step == 0) {
            err_ << wording_.done << ' ' << done_;
            if (total_)
                err_ << " of " << *total_;
            err_ << '\n';
        }
        return;
    }
    const auto now = clock_();
    // A zero shown_length_ lets the first line appear as soon as the quiet start ends.
    if (!finished_ && now - start_ >= quiet_start && (shown_length_ == 0 || now - last_drawn_ >= redraw_interval))
        draw(status());
}

void Progress::note(std::string_view message)
{
    if (shown_length_ == 0) {
        err_ << message << '\n';
        return;
    }
    const std::size_t length = shown_length_;
    err_ << '\r' << message;
    if (message.size() < length)
        err_ << std::string(length - message.size(), ' ');
    err_ << '\n';
    // Reset so draw does not pad the fresh line below against the overwritten one's width.
    shown_length_ = 0;
    draw(status());
}

void Progress::finish()
{
    const bool shown = shown_length_ > 0;
    // Set even when nothing was shown, so a run that ends before the quiet start prints nothing
    // afterwards.
    finished_ = true;
    if (!shown)
        return;
    const double elapsed = seconds();
    std::string text =
        std::string(wording_.done) + " " + std::to_string(done_) + (done_ == 1 ? " picture" : " pictures") + " in " + duration(elapsed);
    if (elapsed > 0)
        text += ", " + rate(double(done_) / elapsed) + " pictures/s";
    draw(text);
    err_ << '\n';
    err_.flush();
    shown_length_ = 0;
}

} // namespace boardmime
