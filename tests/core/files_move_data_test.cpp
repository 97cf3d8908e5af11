// "Move Data": the 304 x 304 picture of the board state and the file it is written to.

#include "files_support.h"

#include "board/move_data.h"
#include "commands/file_commands.h"

namespace boardmime::test {
namespace {

// What the picture must show: each disc picture with its lime outside showing the red field,
// red in every gap, and the black cross at x = 151 and y = 151.
Colour expected_pixel(const BoardState& board_state, int x, int y)
{
    const bool cross = (x == 151 && y >= 140 && y < 160) || (y == 151 && x >= 140 && x < 160);
    if (cross)
        return colours::black;
    const int column = x / 38, row = y / 38;
    const int dx = x % 38, dy = y % 38;
    if (dx == 37 || dy == 37)
        return colours::red;
    const CellCode code = board_state.cells[column][row];
    if (code == CellCode::empty)
        return colours::red;
    const Picture& disc = code == CellCode::black ? builtin_pictures().image2 : builtin_pictures().image3;
    const Colour c = disc.pixel(dx, dy);
    return c == colours::lime ? colours::red : c;
}

BoardState starting_position()
{
    // As the screenshot shows it: white at (3, 3) and (4, 4), black at (4, 3) and (3, 4).
    BoardState s;
    s.cells[3][3] = s.cells[4][4] = CellCode::white;
    s.cells[4][3] = s.cells[3][4] = CellCode::black;
    s.black_count = s.white_count = 2;
    return s;
}

TEST(MoveDataPicture, ShowsEachCellsDiscOnRedWithTheCross)
{
    BoardState checkered;
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 8; ++row)
            checkered.cells[column][row] = (column + row) % 2 ? CellCode::white : CellCode::black;
    const std::pair<const char*, BoardState> cases[] = {
        {"starting position", starting_position()}, {"empty", BoardState{}}, {"full", checkered}};
    for (const auto& [what, board_state] : cases) {
        SCOPED_TRACE(what);
        const Picture picture = render_move_data(board_state);
        ASSERT_EQ(picture.width(), 304);
        ASSERT_EQ(picture.height(), 304);
        for (int y = 0; y < 304; ++y)
            for (int x = 0; x < 304; ++x)
                ASSERT_EQ(picture.pixel(x, y), expected_pixel(board_state, x, y)) << "at (" << x << ", " << y << ")";
    }
    // The named points of the starting position, so a fault shared with expected_pixel still shows.
    const Picture start = render_move_data(starting_position());
    EXPECT_EQ(start.pixel(114 + 19, 114 + 19), colours::white);
    EXPECT_EQ(start.pixel(152 + 19, 152 + 19), colours::white);
    EXPECT_EQ(start.pixel(152 + 19, 114 + 19), colours::black);
    EXPECT_EQ(start.pixel(114 + 19, 152 + 19), colours::black);
    EXPECT_EQ(start.pixel(151, 140), colours::black);
    EXPECT_EQ(start.pixel(151, 159), colours::black);
    EXPECT_EQ(start.pixel(140, 151), colours::black);
    EXPECT_EQ(start.pixel(159, 151), colours::black);
    EXPECT_EQ(start.pixel(151, 160), colours::red);
    EXPECT_EQ(start.pixel(160, 151), colours::red);
    EXPECT_EQ(start.pixel(151, 139), colours::red);
    EXPECT_EQ(start.pixel(0, 0), colours::red);
    EXPECT_EQ(start.pixel(303, 303), colours::red);
}

std::uint32_t le32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

using MoveDataFile = FilesFixture;

TEST_F(MoveDataFile, IsA32BitPictureOfTheLastRecountAndReplacesTheOldOne)
{
    write_bytes(file("MoveData.bmp"), {'o', 'l', 'd'});
    // Written from the board state, not read from the picture: the two disagree here.
    state.board.last_count = starting_position();
    const Picture board = state.board.picture;
    write_move_data(state);

    const Bytes bytes = read_bytes(file("MoveData.bmp"));
    ASSERT_EQ(bytes.size(), 369718u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(le32(bytes, 2), 369718u);  // file size
    EXPECT_EQ(le32(bytes, 10), 54u);     // pixel data offset
    EXPECT_EQ(le32(bytes, 14), 40u);     // info header size
    EXPECT_EQ(le32(bytes, 18), 304u);    // width
    EXPECT_EQ(le32(bytes, 22), 304u);    // height, positive: bottom row first
    EXPECT_EQ(bytes[26] | bytes[27] << 8, 1);  // planes
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 32); // bits per pixel
    EXPECT_EQ(le32(bytes, 30), 0u);      // uncompressed
    EXPECT_EQ(le32(bytes, 34), 369664u); // image size
    EXPECT_EQ(le32(bytes, 38), 0u);      // resolution
    EXPECT_EQ(le32(bytes, 42), 0u);
    for (std::size_t i = 54 + 3; i < bytes.size(); i += 4)
        ASSERT_EQ(bytes[i], 0) << "fourth byte of pixel " << (i - 54) / 4;
    EXPECT_TRUE(same_pixels(decode_bmp(bytes), render_move_data(starting_position())));
    EXPECT_TRUE(same_pixels(state.board.picture, board));

    state.board.last_count = BoardState{};
    write_move_data(state);
    EXPECT_TRUE(same_pixels(read_picture(file("MoveData.bmp")), render_move_data(BoardState{})));
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"MoveData.bmp"});
}

} // namespace
} // namespace boardmime::test
