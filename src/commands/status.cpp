/*
 * Builds the one-line text the window shows about the series, from the shown snapshot's number and
 * the series length as last searched. Words are joined with no-break spaces so a number never
 * wraps apart from its words.
 */
#include "commands/status.h"

#include "files/snapshots.h"

namespace boardmime {

namespace {

// U+00A0 written as UTF-8, the no-break space.
constexpr std::string_view no_break = "\u00A0";

// "5 of 6" with spaces that keep the words together.
std::string kept_together(std::initializer_list<std::string> words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : std::string(no_break)) + word;
    return text;
}

} // namespace

std::string series_status(const Program& program)
{
    const std::int32_t number = program.board.shown.number;
    const std::string length = std::to_string(program.series.length);
    // A number of zero or less means the picture is no snapshot.
    if (number <= 0)
        return program.series.length > 0 ? "No snapshot loaded; " + kept_together({length, "in", "the", "series"})
                                         : std::string("No snapshots yet");
    std::string text = snapshot_name(number) + ", ";
    // With a length of 6: number 6 gives "last of 6", number 4 gives "4 of 6", and number 8, after
    // a save past a gap, gives "after the series of 6".
    if (number == program.series.length)
        text += kept_together({"last", "of", length});
    else if (number < program.series.length)
        text += kept_together({std::to_string(number), "of", length});
    else
        text += kept_together({"after", "the", "series", "of", length});
    if (program.board.shown.edited)
        text += ", edited";
    return text;
}

} // namespace boardmime
