/*
 * Tests the undo history of board edits. A command runs on a Program, and History::record keeps a
 * step only when the picture, the counted board state or the turn changed since what it last saw.
 * Undo and redo then bring those back exactly and mark the areas they repaint. The helpers capture
 * what undo must restore and compare it pixel by pixel and field by field. Every test follows the
 * window's order: sync once, then after each command record, then take the picture's changed
 * areas. Redo steps dropped by a new step, the snapshot shown, reloads of another size and the
 * byte limit are each covered.
 */
#include "assets/builtin_pictures.h"
#include "board/banner.h"
#include "board/history.h"
#include "board/placement.h"
#include "board/recount.h"
#include "board/turn.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace boardmime {
namespace {

// Background colour passed to draw_turn_indicators below, read from one pixel of a built-in
// picture.
const Colour panel = builtin_pictures().image5.pixel(1, 1);

Program started_state()
{
    Program state = started_program(".");
    // A new picture reports its whole area as changed. Taking that here means the first recorded
    // step's marks come from its command alone.
    state.board.picture.take_changed();
    return state;
}

// Everything undo promises to bring back.
struct EditState {
    Picture picture;
    BoardState last_count;
    // Only a default. capture always fills it from the board.
    Turn turn = Turn::black;
};

// The picture is held by value, so later edits to the board leave the captured state as it was.
EditState capture(const Board& board) { return {board.picture, board.last_count, board.turn}; }

// Everything undo promises to bring back, compared exactly.
testing::AssertionResult same_edit_state(const EditState& expected, const Program& actual)
{
    const Picture& a = expected.picture;
    const Picture& b = actual.board.picture;
    // The checks run in order and return the first failure, so its message names the first part
    // that differs.
    if (const testing::AssertionResult pixels = same_pixels(b, a); !pixels)
        return pixels;
    if (a.resolution != b.resolution || a.transparent != b.transparent)
        return testing::AssertionFailure() << "resolution or transparency differs";
    // Pen, brush and font settings are compared one by one. The snapshot shown is checked
    // separately by the test that needs it.
    const DrawingState &da = a.state, &db = b.state;
    if (da.pen_colour != db.pen_colour || da.pen_width != db.pen_width || da.brush_colour != db.brush_colour ||
        da.brush_style != db.brush_style || da.font_face != db.font_face || da.font_points != db.font_points ||
        da.font_colour != db.font_colour)
        return testing::AssertionFailure() << "drawing state differs";
    if (expected.last_count != actual.board.last_count)
        return testing::AssertionFailure() << "board state differs";
    if (expected.turn != actual.board.turn)
        return testing::AssertionFailure() << "turn differs";
    return testing::AssertionSuccess();
}

// Every area of the picture that differs between two pictures of one size is inside `marked`.
testing::AssertionResult differences_marked(const Picture& a, const Picture& b, const std::vector<Rect>& marked)
{
    // Both pictures are read at a's coordinates, so they must be the same size. The callers
    // compare the board before and after one undo or redo of steps that keep the size.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && std::none_of(marked.begin(), marked.end(), [&](Rect r) {
                    return r.contains({x, y});
                }))
                return testing::AssertionFailure() << "(" << x << ", " << y << ") changed but is not marked";
    return testing::AssertionSuccess();
}

struct Command {
    // Printed with failures to name the command.
    const char* name;
    std::function<void(Program&)> run;
};

// Runs a command and records it as the window does: the view takes the marked areas afterwards.
bool run_recorded(History& history, Program& state, const std::function<void(Program&)>& command)
{
    // The changed areas are taken only after record, so they are still pending while record runs.
    // Taking them also lets the next command start from no marks.
    command(state);
    const bool recorded = history.record(state.board);
    state.board.picture.take_changed();
    return recorded;
}

// Six commands, each of which changes the board, so each is expected to record one step. They
// cover placing discs, both turns, the result banner and a disc drawn over that banner.
const std::vector<Command> editing_commands = {
    {"disc on (0, 0)",
     [](Program& s) {
         place_disc(s.board, {0, 0});
     }},
    {"White to move", [](Program& s) { set_turn(s.board, Turn::white); }},
    {"disc on (7, 7)",
     [](Program& s) {
         place_disc(s.board, {7, 7});
     }},
    {"banner", [](Program& s) { show_result(s.board); }},
    {"Black to move", [](Program& s) { set_turn(s.board, Turn::black); }},
    {"disc over the banner",
     [](Program& s) {
         place_disc(s.board, {3, 3});
     }},
};

TEST(History, UndoWalksBackEveryStepExactlyAndRedoReplaysThem)
{
    Program state = started_state();
    History history;
    // The sync sets the starting point. states[0] is that start and states[i + 1] is the board
    // after command i.
    history.sync(state.board);
    std::vector<EditState> states{capture(state.board)};
    for (const Command& command : editing_commands) {
        EXPECT_TRUE(run_recorded(history, state, command.run)) << command.name;
        states.push_back(capture(state.board));
    }
    // One undo step for each command.
    ASSERT_EQ(history.undo_steps(), editing_commands.size());
    // The commands draw in small areas only: the steps hold far less than the pictures would.
    EXPECT_LT(history.bytes(), 2 * states.front().picture.pixels().size_bytes());

    // Counts i from size - 1 down to 0. The test happens before the decrement, so the unsigned
    // index never wraps.
    for (std::size_t i = editing_commands.size(); i-- > 0;) {
        // A copy of what is shown before the undo, so the pixels it changes can be checked against
        // the areas it marked.
        const Picture shown = state.board.picture;
        ASSERT_TRUE(history.undo(state.board));
        EXPECT_TRUE(same_edit_state(states[i], state)) << "undo of " << editing_commands[i].name;
        EXPECT_TRUE(differences_marked(shown, state.board.picture, state.board.picture.take_changed()))
            << editing_commands[i].name;
    }
    // At the start there is nothing to undo. The failed call must leave the starting state
    // untouched.
    EXPECT_FALSE(history.undo(state.board));
    EXPECT_TRUE(same_edit_state(states.front(), state));

    for (std::size_t i = 0; i < editing_commands.size(); ++i) {
        const Picture shown = state.board.picture;
        // Redo of command i must land on states[i + 1], the state recorded right after it.
        ASSERT_TRUE(history.redo(state.board));
        EXPECT_TRUE(same_edit_state(states[i + 1], state)) << "redo of " << editing_commands[i].name;
        EXPECT_TRUE(differences_marked(shown, state.board.picture, state.board.picture.take_changed()))
            << editing_commands[i].name;
    }
    EXPECT_FALSE(history.redo(state.board));
}

// A step starts from what the last record, undo or redo left, also across a reload of another
// size; undo then walks back exactly through what a linear history holds.
TEST(History, AStepStartsFromWhatUndoAndRedoLeft)
{
    Program state = started_state();
    History history;
    // History with no baseline yet: this record only takes the board as its starting point and
    // makes no step.
    EXPECT_FALSE(history.record(state.board)) << "without a sync, the first record only syncs";
    std::vector<EditState> states{capture(state.board)};
    // Index into states of the state the board is in now.
    std::size_t at = 0;
    const auto edit = [&](const std::function<void(Program&)>& command, const char* name) {
        ASSERT_TRUE(run_recorded(history, state, command)) << name;
        states.resize(at + 1); // a new step drops what could have been redone
        states.push_back(capture(state.board));
        ++at;
    };
    const auto step = [&](bool forward) {
        ASSERT_TRUE(forward ? history.redo(state.board) : history.undo(state.board));
        state.board.picture.take_changed();
        // Undo moves back one entry and redo moves forward one, matching the history's own
        // position.
        at = forward ? at + 1 : at - 1;
        EXPECT_TRUE(same_edit_state(states[at], state)) << "at step " << at;
    };
    for (const Command& command : editing_commands)
        edit(command.run, command.name);
    // Trace: six edits reach at = 6. Two undos give 4 and a redo gives 5. The next edit truncates
    // states to 6 entries and reaches 6. The reload and drawing reach 8. Two undos return to 6,
    // before the reload. The last edit truncates to 7 entries and reaches 7.
    step(false);
    step(false);
    step(true);
    edit([](Program& s) { place_disc(s.board, {3, 4}); }, "disc after an undo");
    // A second disc on a cell that already has one leaves the board as it was, so no step is made
    // and states is left alone.
    EXPECT_FALSE(run_recorded(history, state, [](Program& s) {
        place_disc(s.board, {3, 4});
    })) << "the same disc again";
    edit(
        [](Program& s) {
            s.board.picture = Picture(40, 30, colours::lime);
            // Recounts the board from the new, smaller picture, so the counted state changes with
            // it.
            recount(s.board);
        },
        "reload of another size");
    edit([](Program& s) { s.board.picture.fill({2, 2, 9, 9}, colours::black); }, "drawing on it");
    step(false);
    step(false);
    edit([](Program& s) { place_disc(s.board, {0, 7}); }, "disc after undoing the reload");
    while (history.can_undo())
        step(false);
    // Back at states[0]: every undo along the way matched the state the linear history promised.
    EXPECT_EQ(at, 0u);
}

TEST(History, CommandsThatChangeNothingMakeNoStep)
{
    // None of these changes the picture's pixels, the counted board state or the turn. A change to
    // the drawing state or the snapshot shown alone makes no step.
    const Command idle[] = {
        {"the turn already selected", [](Program& s) { set_turn(s.board, Turn::black); }},
        {"a click outside the board",
         [](Program& s) {
             click_board(s.board, {10, 10});
         }},
        {"a recount of an unchanged board", [](Program& s) { recount(s.board); }},
        {"only the drawing state", [](Program& s) { s.board.picture.set_pen_colour(colours::lime); }},
        {"only the snapshot shown, as a save does", [](Program& s) { s.board.shown = {7, false}; }},
    };
    for (const Command& command : idle) {
        Program state = started_state();
        History history;
        history.sync(state.board);
        // The step then undo leaves a redo step pending. A step recorded by mistake would drop it,
        // which can_redo below would show.
        ASSERT_TRUE(run_recorded(history, state, [](Program& s) { place_disc(s.board, {2, 2}); }));
        history.undo(state.board);
        state.board.picture.take_changed();
        EXPECT_FALSE(run_recorded(history, state, command.run)) << command.name;
        // A command that recorded nothing also leaves the redo step in place.
        EXPECT_TRUE(history.can_redo()) << command.name;
    }
}

TEST(History, ATurnChangeWithoutNewPixelsIsStillAStep)
{
    // White's indicators already drawn while the turn says Black: only the turn changes.
    Program state = started_state();
    // The pixels already show White's indicators, so the set_turn below changes the turn field
    // alone.
    draw_turn_indicators(state.board.picture, panel, Turn::white);
    History history;
    history.sync(state.board);
    ASSERT_TRUE(run_recorded(history, state, [](Program& s) { set_turn(s.board, Turn::white); }));
    ASSERT_TRUE(history.undo(state.board));
    EXPECT_EQ(state.board.turn, Turn::black);
}

TEST(History, ANewStepAfterUndoDropsTheRedoSteps)
{
    Program state = started_state();
    History history;
    history.sync(state.board);
    for (Cell cell : {Cell{0, 0}, Cell{1, 1}, Cell{2, 2}})
        run_recorded(history, state, [cell](Program& s) { place_disc(s.board, cell); });
    history.undo(state.board);
    history.undo(state.board);
    state.board.picture.take_changed();
    // The discs on (1, 1) and (2, 2) wait to be redone.
    ASSERT_EQ(history.redo_steps(), 2u);
    ASSERT_TRUE(run_recorded(history, state, [](Program& s) { set_turn(s.board, Turn::white); }));
    const EditState after = capture(state.board);
    EXPECT_EQ(history.redo_steps(), 0u);
    // The first disc and the turn change, the new step.
    EXPECT_EQ(history.undo_steps(), 2u);
    EXPECT_FALSE(history.redo(state.board));
    history.undo(state.board);
    history.undo(state.board);
    EXPECT_EQ(state.board.last_count.black_count, 2); // back at the start: the dropped steps are gone
    history.redo(state.board);
    history.redo(state.board);
    EXPECT_TRUE(same_edit_state(after, state));
}

TEST(History, UndoAndRedoBringBackTheSnapshotShownWithThePicture)
{
    Program state = started_state();
    // The snapshot shown before the step, not yet edited.
    state.board.shown = {2, false};
    History history;
    history.sync(state.board);
    run_recorded(history, state, [](Program& s) {
        place_disc(s.board, {4, 4});
        s.board.shown.edited = true;
    });
    // A save: only the snapshot shown changes, which is no step of its own.
    EXPECT_FALSE(run_recorded(history, state, [](Program& s) { s.board.shown = {3, false}; }));
    ASSERT_TRUE(history.undo(state.board));
    // The save's {3, false} is replaced by the snapshot recorded with the state before the step.
    EXPECT_EQ(state.board.shown, (ShownSnapshot{2, false}));
    ASSERT_TRUE(history.redo(state.board));
    // Redo brings back the value recorded after the step, not the one the later save set.
    EXPECT_EQ(state.board.shown, (ShownSnapshot{2, true}));
}

TEST(History, AReloadOfAPictureOfAnotherSizeIsUndoneWhole)
{
    Program state = started_state();
    History history;
    history.sync(state.board);
    const EditState before = capture(state.board);
    ASSERT_TRUE(run_recorded(history, state, [](Program& s) {
        Picture loaded(40, 30, colours::lime);
        loaded.resolution = {3780, 3780};
        s.board.picture = loaded;
        recount(s.board);
        s.board.turn = Turn::white;
    }));
    const EditState after = capture(state.board);

    ASSERT_TRUE(history.undo(state.board));
    EXPECT_TRUE(same_edit_state(before, state));
    // The picture changed size, so undo marks its whole area as one changed area.
    const std::vector<Rect> marked = state.board.picture.take_changed();
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked.front(), state.board.picture.bounds());
    ASSERT_TRUE(history.redo(state.board));
    EXPECT_TRUE(same_edit_state(after, state));
}

TEST(History, StaysWithinItsLimitDroppingTheOldestStepsFirst)
{
    Program state = started_state();
    const auto first_disc = [](Program& s) { place_disc(s.board, {0, 0}); };
    // Room for about three disc placements.
    std::size_t one_step;
    {
        // Measures the bytes of one disc step on a copy, so the real history starts clean.
        History probe;
        Program copy = state;
        probe.sync(copy.board);
        run_recorded(probe, copy, first_disc);
        one_step = probe.bytes();
    }
    // A limit of three and a half disc steps.
    History history(3 * one_step + one_step / 2);
    history.sync(state.board);
    std::vector<EditState> states{capture(state.board)};
    // Eight discs in row 0, one in each column. After each, the history must already be within its
    // limit.
    for (int column = 0; column < 8; ++column) {
        ASSERT_TRUE(run_recorded(history, state, [column](Program& s) { place_disc(s.board, {column, 0}); }));
        EXPECT_LE(history.bytes(), history.byte_limit());
        states.push_back(capture(state.board));
    }
    // Only the newest three of the eight steps fit: states[8], [7] and [6], which undo back to
    // states[5].
    ASSERT_EQ(history.undo_steps(), 3u);
    while (history.undo(state.board)) {
    }
    // The three newest steps were kept: undo stops after the fifth disc.
    EXPECT_TRUE(same_edit_state(states[5], state));

    // A step larger than the whole limit cannot be kept and leaves nothing to undo into a mismatch.
    History tiny(one_step / 2);
    Program other = started_state();
    tiny.sync(other.board);
    EXPECT_FALSE(run_recorded(tiny, other, first_disc));
    EXPECT_FALSE(tiny.can_undo());
    EXPECT_EQ(tiny.bytes(), 0u);
}

TEST(History, TheDefaultLimitKeepsManyWholePictureReloads)
{
    // Whole 548 x 480 pictures before and after: about 2 MB a step, so at most 64 MB.
    Program state = started_state();
    History history;
    history.sync(state.board);
    for (int i = 0; i < 100; ++i) {
        // The width alternates between 548 and 549 and the colour changes each time, so every
        // reload replaces the whole picture with one of another size.
        run_recorded(history, state,
                     [i](Program& s) { s.board.picture = Picture(548 + i % 2, 480, Colour{std::uint32_t(i)}); });
        // std::size_t(64) << 20 is 67,108,864 bytes.
        EXPECT_LE(history.bytes(), std::size_t(64) << 20);
    }
    // At least 25 reloads fit, but not all 100: the oldest were dropped to stay within the limit.
    EXPECT_GE(history.undo_steps(), 25u);
    EXPECT_LT(history.undo_steps(), 100u);
}

} // namespace
} // namespace boardmime
