// A rendered position must be the picture a user of the window gets for the same edits.
#include "board/banner.h"
#include "board/placement.h"
#include "board/turn.h"
#include "board/move_data.h"
#include "commands/file_commands.h"
#include "files/snapshots.h"
#include "commands/start_up.h"
#include "board/centre_discs.h"
#include "commands/file_commands.h"
#include "files_support.h"
#include "support.h"
#include "positions/notation.h"
#include "commands/render_positions.h"

#include <algorithm>
#include <random>

namespace boardmime {
namespace {

using namespace test;

Position parsed(const std::string& line)
{
    const auto result = parse_single(line);
    if (const auto* reason = std::get_if<std::string>(&result))
        throw std::runtime_error(line + ": " + *reason);
    return std::get<Position>(result);
}

struct Click {
    Cell cell;
    Turn colour;
};

// The window in an empty folder: start-up, "Clear 1st 4", then for each disc in a shuffled
// order the selector set to its colour and a click on the middle of its cell, then the side to
// move chosen, "Which Wins?" when asked, "Save" and "Move Data".
Program window_session(const fs::path& folder, const Position& position, Banner banner, std::uint32_t seed)
{
    Program state = initial_program(default_text_dpi, folder);
    start_up(state);
    clear_first_four(state);
    std::vector<Click> clicks;
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 8; ++row)
            if (position.cells[column][row] != CellCode::empty)
                clicks.push_back({{column, row}, position.cells[column][row] == CellCode::black ? Turn::black : Turn::white});
    std::shuffle(clicks.begin(), clicks.end(), std::mt19937(seed));
    for (const Click& click : clicks) {
        set_turn(state.board, click.colour);
        const Point top_left = cell_top_left(click.cell.column, click.cell.row);
        EXPECT_TRUE(click_board(state.board, {top_left.x + 19, top_left.y + 19}));
    }
    set_turn(state.board, position.to_move);
    if (banner == Banner::stamp)
        show_result(state.board);
    save_snapshot(state);
    write_move_data(state);
    return state;
}

std::string random_line(std::mt19937& random, const char* alphabet)
{
    std::string line;
    for (int i = 0; i < 64; ++i)
        line += alphabet[random() % 3];
    return line + (random() % 2 ? " X" : " O");
}

TEST(RenderWindow, RenderedFilesEqualTheWindowsForTheSameEdits)
{
    std::mt19937 random(8);
    const auto board = [](std::initializer_list<std::pair<int, char>> discs, const char* side) {
        std::string cells(64, '-');
        for (const auto& [at, c] : discs)
            cells[std::size_t(at)] = c;
        return cells + side;
    };
    std::vector<std::string> lines = {
        board({}, " X"),                                         // nothing but the cleared board
        board({}, " O"),                                         // ... with White to move
        board({{27, 'O'}, {28, 'X'}, {35, 'X'}, {36, 'O'}}, " X"), // the opening again
        std::string(64, 'X') + " O",                             // a full board, counts of two digits
        std::string(64, 'O') + " X",
        board({{0, 'X'}, {7, 'O'}, {56, 'O'}, {63, 'X'}}, " O"),  // corners only
        board({{0, 'X'}}, " O"),                                 // a single disc, its colour not to move
    };
    for (int i = 0; i < 6; ++i)
        lines.push_back(random_line(random, i % 2 ? "XO-" : "XO."));

    for (const Banner banner : {Banner::none, Banner::stamp}) {
        // One renderer for every position, so that nothing left from one can reach the next.
        TempFolder rendered_folder;
        Renderer renderer(rendered_folder.path(), banner);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i] + (banner == Banner::stamp ? " with the banner" : ""));
            const Position position = parsed(lines[i]);
            const Renderer::Written written = renderer.render(position);
            ASSERT_EQ(written.snapshot, rendered_folder / series_name(std::int32_t(i + 1)));
            ASSERT_TRUE(written.move_data.written);

            TempFolder window_folder;
            const Program window = window_session(window_folder.path(), position, banner, std::uint32_t(i));
            ASSERT_EQ(window.series.number, 1);
            const Bytes window_snapshot = read_bytes(window_folder / "QX001.bmp");
            const Bytes rendered_snapshot = read_bytes(written.snapshot);
            if (rendered_snapshot != window_snapshot) {
                EXPECT_TRUE(same_pixels(decode_bmp(rendered_snapshot), decode_bmp(window_snapshot)));
                ADD_FAILURE() << "the snapshot files differ";
            }
            EXPECT_EQ(read_bytes(written.move_data.path),
                      read_bytes(window_folder / "MoveData.bmp"));
            EXPECT_EQ(renderer.draw(position).last_count, window.board.last_count);
        }
    }
}

TEST(RenderWindow, TheCountsAndTurnIndicatorsShowThePosition)
{
    // Not only equal to the window: the picture itself reads back as the position.
    Renderer renderer(".", Banner::none);
    const Position position = parsed("XXX-----OO" + std::string(54, '-') + " O");
    const Board board = renderer.draw(position);
    EXPECT_EQ(board.last_count.black_count, 3);
    EXPECT_EQ(board.last_count.white_count, 2);
    EXPECT_EQ(board.last_count.cells, position.cells);
    EXPECT_EQ(probe_turn(board.picture), Turn::white);
    EXPECT_EQ(probe_turn(renderer.draw(parsed(std::string(64, '-') + " X")).picture), Turn::black);
}

} // namespace
} // namespace boardmime
