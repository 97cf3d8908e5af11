/*
 * Builds the starting state, with the built-in screenshot as the board picture.
 */
#include "board/program_state.h"

#include "assets/builtin_pictures.h"

namespace boardmime {

ProgramState initial_program_state()
{
    ProgramState state;
    state.board = builtin_pictures().image1;
    return state;
}

} // namespace boardmime
