#include "assets/builtin_pictures.h"
#include "board/banner.h"
#include "board/history.h"
#include "board/placement.h"
#include "board/recount.h"
#include "board/turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace boardmime {
namespace {

const Colour panel = builtin_pictures().image5.pixel(1, 1);

ProgramState started_state()
{
    ProgramState state = initial_program_state();
    state.panel_colour = panel;
    state.board.set_pen_width(1);
    recount(state.board, state.panel_colour, state.board_state);
    state.board.take_changed();
    return state;
}

// Everything undo promises to bring back, compared exactly.
testing::AssertionResult same_edit_state(const EditState& expected, const ProgramState& actual)
{
    const Picture& a = expected.board;
    const Picture& b = actual.board;
    if (a.width() != b.width() || a.height() != b.height())
        return testing::AssertionFailure() << "picture size differs";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return testing::AssertionFailure() << "first pixel difference at (" << x << ", " << y << ")";
    if (a.resolution != b.resolution || a.transparent != b.transparent)
        return testing::AssertionFailure() << "resolution or transparency differs";
    const DrawingState &da = a.state, &db = b.state;
    if (da.pen_colour != db.pen_colour || da.pen_width != db.pen_width || da.brush_colour != db.brush_colour ||
        da.brush_style != db.brush_style || da.font_face != db.font_face || da.font_points != db.font_points ||
        da.font_colour != db.font_colour)
        return testing::AssertionFailure() << "drawing state differs";
    if (expected.board_state != actual.board_state)
        return testing::AssertionFailure() << "board state differs";
    if (expected.turn != actual.turn)
        return testing::AssertionFailure() << "turn differs";
    return testing::AssertionSuccess();
}

// Every area of the picture that differs between two pictures of one size is inside `marked`.
testing::AssertionResult differences_marked(const Picture& a, const Picture& b, const std::vector<Rect>& marked)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) &&
                std::none_of(marked.begin(), marked.end(), [&](Rect r) { return r.contains({x, y}); }))
                return testing::AssertionFailure() << "(" << x << ", " << y << ") changed but is not marked";
    return testing::AssertionSuccess();
}

struct Command {
    const char* name;
    std::function<void(ProgramState&)> run;
};

const std::vector<Command> editing_commands = {
    {"disc on (0, 0)", [](ProgramState& s) { place_disc(s, {0, 0}); }},
    {"White to move", [](ProgramState& s) { set_turn(s, Turn::white); }},
    {"disc on (7, 7)", [](ProgramState& s) { place_disc(s, {7, 7}); }},
    {"banner", [](ProgramState& s) { show_result(s.board, s.board_state); }},
    {"Black to move", [](ProgramState& s) { set_turn(s, Turn::black); }},
    {"disc over the banner", [](ProgramState& s) { place_disc(s, {3, 3}); }},
};

TEST(History, UndoWalksBackEveryStepExactlyAndRedoReplaysThem)
{
    ProgramState state = started_state();
    History history;
    std::vector<EditState> states{capture_edit_state(state)};
    for (const Command& command : editing_commands) {
        const EditState before = capture_edit_state(state);
        command.run(state);
        state.board.take_changed();
        EXPECT_TRUE(history.record(before, state)) << command.name;
        states.push_back(capture_edit_state(state));
    }
    ASSERT_EQ(history.undo_steps(), editing_commands.size());
    // The commands draw in small areas only: the steps hold far less than the pictures would.
    EXPECT_LT(history.bytes(), 2 * states.front().board.pixels().size_bytes());

    for (std::size_t i = editing_commands.size(); i-- > 0;) {
        const Picture shown = state.board;
        ASSERT_TRUE(history.undo(state));
        EXPECT_TRUE(same_edit_state(states[i], state)) << "undo of " << editing_commands[i].name;
        EXPECT_TRUE(differences_marked(shown, state.board, state.board.take_changed())) << editing_commands[i].name;
    }
    EXPECT_FALSE(history.undo(state));
    EXPECT_TRUE(same_edit_state(states.front(), state));

    for (std::size_t i = 0; i < editing_commands.size(); ++i) {
        const Picture shown = state.board;
        ASSERT_TRUE(history.redo(state));
        EXPECT_TRUE(same_edit_state(states[i + 1], state)) << "redo of " << editing_commands[i].name;
        EXPECT_TRUE(differences_marked(shown, state.board, state.board.take_changed())) << editing_commands[i].name;
    }
    EXPECT_FALSE(history.redo(state));
}

TEST(History, CommandsThatChangeNothingMakeNoStep)
{
    const Command idle[] = {
        {"the turn already selected", [](ProgramState& s) { set_turn(s, Turn::black); }},
        {"a click outside the board", [](ProgramState& s) { s.pointer = {10, 10}; click_board(s); }},
        {"a recount of an unchanged board", [](ProgramState& s) { recount(s.board, s.panel_colour, s.board_state); }},
        {"only the drawing state", [](ProgramState& s) { s.board.set_pen_colour(colours::lime); }},
        {"only the snapshot number", [](ProgramState& s) { ++s.snapshot_number; }},
    };
    for (const Command& command : idle) {
        ProgramState state = started_state();
        History history;
        place_disc(state, {2, 2});
        ASSERT_TRUE(history.record(capture_edit_state(started_state()), state));
        history.undo(state);
        const EditState before = capture_edit_state(state);
        command.run(state);
        EXPECT_FALSE(history.record(before, state)) << command.name;
        // A command that recorded nothing also leaves the redo step in place.
        EXPECT_TRUE(history.can_redo()) << command.name;
    }
}

TEST(History, ATurnChangeWithoutNewPixelsIsStillAStep)
{
    // White's indicators already drawn while the turn says Black: only the turn changes.
    ProgramState state = started_state();
    draw_white_turn_indicators(state.board, panel);
    History history;
    const EditState before = capture_edit_state(state);
    set_turn(state, Turn::white);
    ASSERT_TRUE(history.record(before, state));
    ASSERT_TRUE(history.undo(state));
    EXPECT_EQ(state.turn, Turn::black);
}

TEST(History, ANewStepAfterUndoDropsTheRedoSteps)
{
    ProgramState state = started_state();
    History history;
    for (Cell cell : {Cell{0, 0}, Cell{1, 1}, Cell{2, 2}}) {
        const EditState before = capture_edit_state(state);
        place_disc(state, cell);
        history.record(before, state);
    }
    history.undo(state);
    history.undo(state);
    ASSERT_EQ(history.redo_steps(), 2u);
    const EditState before = capture_edit_state(state);
    set_turn(state, Turn::white);
    const EditState after = capture_edit_state(state);
    ASSERT_TRUE(history.record(before, state));
    EXPECT_EQ(history.redo_steps(), 0u);
    EXPECT_EQ(history.undo_steps(), 2u);
    EXPECT_FALSE(history.redo(state));
    history.undo(state);
    history.undo(state);
    EXPECT_EQ(state.board_state.black_count, 2); // back at the start: the dropped steps are gone
    history.redo(state);
    history.redo(state);
    EXPECT_TRUE(same_edit_state(after, state));
}

TEST(History, UndoLeavesTheSnapshotNumberAndPointerAlone)
{
    ProgramState state = started_state();
    History history;
    const EditState before = capture_edit_state(state);
    place_disc(state, {4, 4});
    history.record(before, state);
    state.snapshot_number = 7;
    state.pointer = {300, 300};
    history.undo(state);
    EXPECT_EQ(state.snapshot_number, 7);
    EXPECT_EQ(state.pointer, (Point{300, 300}));
}

TEST(History, AReloadOfAPictureOfAnotherSizeIsUndoneWhole)
{
    ProgramState state = started_state();
    History history;
    const EditState before = capture_edit_state(state);
    Picture loaded(40, 30, colours::lime);
    loaded.resolution = {3780, 3780};
    state.board = loaded;
    recount(state.board, state.panel_colour, state.board_state);
    state.turn = Turn::white;
    const EditState after = capture_edit_state(state);
    ASSERT_TRUE(history.record(before, state));

    ASSERT_TRUE(history.undo(state));
    EXPECT_TRUE(same_edit_state(before, state));
    const std::vector<Rect> marked = state.board.take_changed();
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked.front(), state.board.bounds());
    ASSERT_TRUE(history.redo(state));
    EXPECT_TRUE(same_edit_state(after, state));
}

TEST(History, StaysWithinItsLimitDroppingTheOldestStepsFirst)
{
    ProgramState state = started_state();
    const EditState start = capture_edit_state(state);
    // Room for about three disc placements.
    std::size_t one_step;
    {
        History probe;
        ProgramState copy = state;
        place_disc(copy, {0, 0});
        probe.record(start, copy);
        one_step = probe.bytes();
    }
    History history(3 * one_step + one_step / 2);
    std::vector<EditState> states{start};
    for (int column = 0; column < 8; ++column) {
        const EditState before = capture_edit_state(state);
        place_disc(state, {column, 0});
        ASSERT_TRUE(history.record(before, state));
        EXPECT_LE(history.bytes(), history.byte_limit());
        states.push_back(capture_edit_state(state));
    }
    ASSERT_EQ(history.undo_steps(), 3u);
    while (history.undo(state)) {
    }
    // The three newest steps were kept: undo stops after the fifth disc.
    EXPECT_TRUE(same_edit_state(states[5], state));

    // A step larger than the whole limit cannot be kept and leaves nothing to undo into a mismatch.
    History tiny(one_step / 2);
    ProgramState other = started_state();
    place_disc(other, {0, 0});
    EXPECT_FALSE(tiny.record(start, other));
    EXPECT_FALSE(tiny.can_undo());
    EXPECT_EQ(tiny.bytes(), 0u);
}

TEST(History, TheDefaultLimitKeepsManyWholePictureReloads)
{
    // Whole 548 x 480 pictures before and after: about 2 MB a step, so at most 64 MB.
    ProgramState state = started_state();
    History history;
    for (int i = 0; i < 100; ++i) {
        const EditState before = capture_edit_state(state);
        state.board = Picture(548 + i % 2, 480, Colour{std::uint32_t(i)});
        history.record(before, state);
        EXPECT_LE(history.bytes(), std::size_t(64) << 20);
    }
    EXPECT_GE(history.undo_steps(), 25u);
    EXPECT_LT(history.undo_steps(), 100u);
}

} // namespace
} // namespace boardmime
