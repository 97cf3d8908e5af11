// Helpers every core test may use: the board's coordinates as plain numbers (the independent
// check on the program's layout table), one picture comparison, one check of a user error,
// and start states built by the program's own start-up.
#pragma once

#include "board/board.h"
#include "commands/file_commands.h"
#include "commands/program.h"
#include "commands/start_up.h"
#include "picture/error.h"
#include "picture/picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace boardmime {

// Cell (column, row) of the window's board, and the point the recount reads there.
constexpr Point cell_top_left(int column, int row) { return {122 + 38 * column, 70 + 38 * row}; }
constexpr Point sample_point(int column, int row) { return {141 + 38 * column, 89 + 38 * row}; }

// Equal size and equal pixels, everywhere or within `area`; says where they first differ.
inline testing::AssertionResult same_pixels(const Picture& actual, const Picture& expected, Rect area)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return testing::AssertionFailure()
                       << "first difference at (" << x << ", " << y << "): " << std::hex << actual.pixel(x, y).value
                       << " instead of " << expected.pixel(x, y).value;
    return testing::AssertionSuccess();
}

inline testing::AssertionResult same_pixels(const Picture& actual, const Picture& expected)
{
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                           << expected.width() << "x" << expected.height();
    return same_pixels(actual, expected, actual.bounds());
}

// The command throws a UserError whose message names `name`.
inline testing::AssertionResult throws_user_error_naming(const std::function<void()>& command, const std::string& name)
{
    try {
        command();
    } catch (const UserError& e) {
        if (std::string(e.what()).find(name) == std::string::npos)
            return testing::AssertionFailure() << "the message does not name " << name << ": " << e.what();
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "no error";
}

// The window's board once start-up has run without a snapshot: the built-in screenshot, counted.
inline Board started_board()
{
    Board board = initial_board(default_text_dpi);
    start_up_without_reload(board);
    return board;
}

// The same, with the snapshot series in `folder` (not searched yet).
inline Program started_program(const std::filesystem::path& folder)
{
    Program program = initial_program(default_text_dpi, folder);
    start_up_without_reload(program.board);
    return program;
}

// "Clear 1st 4" as the window runs it: the templates, then start-up.
inline void clear_first_four(Program& program)
{
    write_templates(program);
    start_up(program);
}

} // namespace boardmime
