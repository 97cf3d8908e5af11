// The editing commands on the board picture, each on a fresh copy of the started-up state.
#include "assets/builtin_pictures.h"
#include "board/banner.h"
#include "board/placement.h"
#include "board/recount.h"
#include "board/turn.h"
#include "files/move_data.h"
#include "files/templates.h"

#include <benchmark/benchmark.h>

namespace boardmime {
namespace {

ProgramState started_state()
{
    ProgramState state = initial_program_state();
    state.panel_colour = builtin_pictures().image5.pixel(1, 1);
    recount(state.board, state.panel_colour, state.board_state);
    return state;
}

// One click on a board cell: the stamp, the recount and both count texts.
void BM_BoardClick(benchmark::State& state)
{
    ProgramState program = started_state();
    program.pointer = {130, 80};
    for (auto _ : state)
        benchmark::DoNotOptimize(click_board(program));
}
BENCHMARK(BM_BoardClick)->Unit(benchmark::kMicrosecond);

void BM_IndicatorsBoth(benchmark::State& state)
{
    ProgramState program = started_state();
    for (auto _ : state) {
        draw_white_turn_indicators(program.board, program.panel_colour);
        draw_black_turn_indicators(program.board, program.panel_colour);
    }
}
BENCHMARK(BM_IndicatorsBoth)->Unit(benchmark::kMicrosecond);

void BM_Banner(benchmark::State& state)
{
    ProgramState program = started_state();
    for (auto _ : state)
        show_result(program.board, program.board_state);
}
BENCHMARK(BM_Banner)->Unit(benchmark::kMicrosecond);

void BM_TemplatePaintOut(benchmark::State& state)
{
    ProgramState program = started_state();
    for (auto _ : state)
        paint_out_centre_discs(program.board, program.panel_colour);
}
BENCHMARK(BM_TemplatePaintOut)->Unit(benchmark::kMicrosecond);

void BM_MoveDataPicture(benchmark::State& state)
{
    const ProgramState program = started_state();
    for (auto _ : state)
        benchmark::DoNotOptimize(render_move_data(program.board_state));
}
BENCHMARK(BM_MoveDataPicture)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace boardmime
