/*
 * Writes the manifest as tab-separated text: a header naming sixteen columns, then one row per
 * picture whose fields follow the header's order, with "-" for any value the row lacks.
 */
#include "render/manifest.h"

#include <charconv>
#include <ostream>

namespace boardmime {

namespace {

// The shortest spelling that reads back as the same number: "1.25", "2".
std::string decimal(double value)
{
    // std::to_chars with no format gives the shortest form that reads back the same; the returned
    // end pointer bounds the string, since no terminator is written.
    char digits[32];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

// Takes the spelling as a function, so one helper serves the optional scale, dpi, quality and
// pointer, each in its own form.
template <typename T, typename Spell>
std::string or_dash(const std::optional<T>& value, Spell spell)
{
    return value ? spell(*value) : std::string("-");
}

std::string whole(int value) { return std::to_string(value); }

} // namespace

void write_manifest_header(std::ostream& out)
{
    out << "line\tmove\tsnapshot\tmove_data\tboard\tside\tblack\twhite\tgame\tscale\tdpi\tjpeg\tx\ty\tpointer\tsha256\n";
}

void write_manifest_row(std::ostream& out, const ManifestRow& row)
{
    // Keep these columns in the header's order: reordering only one side puts every later value
    // under the wrong name.
    out << row.line << '\t' << (row.move ? std::to_string(*row.move) : std::string("-")) << '\t' << row.snapshot << '\t'
        << row.move_data.value_or("-") << '\t' << board_cells(row.position) << '\t' << side_letter(row.position.to_move)
        << '\t' << row.black << '\t' << row.white << '\t' << (row.game.empty() ? std::string("-") : row.game) << '\t'
        << or_dash(row.variation.scale, decimal) << '\t' << or_dash(row.variation.text_dpi, whole) << '\t'
        << or_dash(row.variation.jpeg_quality, whole) << '\t' << row.variation.window_at.x << '\t'
        << row.variation.window_at.y << '\t'
        << or_dash(row.variation.pointer_at, [](Point at) { return whole(at.x) + "," + whole(at.y); }) << '\t'
        << row.sha256 << '\n';
}

} // namespace boardmime
