#include "render/manifest.h"

#include <ostream>

namespace boardmime {

void write_manifest_header(std::ostream& out)
{
    out << "line\tmove\tsnapshot\tmove_data\tboard\tside\tblack\twhite\tgame\n";
}

void write_manifest_row(std::ostream& out, const ManifestRow& row)
{
    out << row.line << '\t' << (row.move ? std::to_string(*row.move) : std::string("-")) << '\t' << row.snapshot << '\t'
        << row.move_data.value_or("-") << '\t' << board_cells(row.position) << '\t' << side_letter(row.position.to_move)
        << '\t' << row.black << '\t' << row.white << '\t' << (row.game.empty() ? std::string("-") : row.game) << '\n';
}

} // namespace boardmime
