/*
 * Builds the starting Program: the built-in board and a Series on the folder, both numbers zero.
 */
#include "commands/program.h"

namespace boardmime {

Program initial_program(int text_dpi, std::filesystem::path folder)
{
    return {initial_board(text_dpi), Series{std::move(folder), 0, 0}};
}

} // namespace boardmime
