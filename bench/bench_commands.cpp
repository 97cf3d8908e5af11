// The editing commands on the board picture, each on a fresh copy of the started-up state.
#include "assets/builtin_pictures.h"
#include "board/banner.h"
#include "board/placement.h"
#include "board/recount.h"
#include "board/turn.h"
#include "board/centre_discs.h"
#include "board/move_data.h"
#include "commands/start_up.h"

#include <benchmark/benchmark.h>

namespace boardmime {
namespace {

// Builds the program at default_text_dpi and runs start_up_without_reload on its board; each
// benchmark calls this once for its own program.
Program started_state()
{
    Program state = initial_program(default_text_dpi);
    start_up_without_reload(state.board);
    return state;
}

// One click on a board cell: the stamp, the recount and both count texts.
void BM_BoardClick(benchmark::State& state)
{
    // The program is not reset between rounds, so every click after the first lands on the cell as
    // earlier rounds left it.
    Program program = started_state();
    for (auto _ : state)
        benchmark::DoNotOptimize(click_board(program.board, {130, 80}));
}
BENCHMARK(BM_BoardClick)->Unit(benchmark::kMicrosecond);

void BM_IndicatorsBoth(benchmark::State& state)
{
    Program program = started_state();
    // Each round draws white's indicators and then black's, so the figure covers both turns and
    // each round starts from the picture black's drawing left.
    for (auto _ : state) {
        draw_turn_indicators(program.board.picture, program.board.panel_colour, Turn::white);
        draw_turn_indicators(program.board.picture, program.board.panel_colour, Turn::black);
    }
}
BENCHMARK(BM_IndicatorsBoth)->Unit(benchmark::kMicrosecond);

void BM_Banner(benchmark::State& state)
{
    // show_result runs again on the same board each round, drawing over what the previous round
    // drew.
    Program program = started_state();
    for (auto _ : state)
        show_result(program.board);
}
BENCHMARK(BM_Banner)->Unit(benchmark::kMicrosecond);

void BM_TemplatePaintOut(benchmark::State& state)
{
    Program program = started_state();
    for (auto _ : state)
        paint_out_centre_discs(program.board.picture, program.board.panel_colour);
}
BENCHMARK(BM_TemplatePaintOut)->Unit(benchmark::kMicrosecond);

void BM_MoveDataPicture(benchmark::State& state)
{
    // The program is const: render_move_data is given only the board's last count, and its result
    // is kept so the call is not dropped.
    const Program program = started_state();
    for (auto _ : state)
        benchmark::DoNotOptimize(render_move_data(program.board.last_count));
}
BENCHMARK(BM_MoveDataPicture)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace boardmime
