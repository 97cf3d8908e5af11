// The reader against the pictures the window and the renderer draw: every one read exactly, and
// nothing else, damaged or not a window at all, ever called exact.
#include "assets/builtin_pictures.h"
#include "board/banner.h"
#include "positions/board_text.h"
#include "board/placement.h"
#include "board/read_window.h"
#include "board/recount.h"
#include "board/turn.h"
#include "commands/file_commands.h"
#include "commands/read_pictures.h"
#include "files_support.h"
#include "picture/bmp.h"
#include "picture/png.h"
#include "picture/text.h"
#include "positions/rules.h"
#include "commands/render_positions.h"
#include "support.h"

#include <random>

namespace boardmime {
namespace {

using namespace test;

const WindowLooks& looks()
{
    static const WindowLooks shared = window_looks(default_text_dpi);
    return shared;
}

std::string cells_of(const WindowReading& reading)
{
    std::string text;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            text += reading.cells[std::size_t(column)][std::size_t(row)];
    return text;
}

// The board as the manifest spells it, with '?' wherever the reading has one.
testing::AssertionResult same_board(const WindowReading& reading, const std::string& expected)
{
    const std::string read = cells_of(reading);
    for (std::size_t i = 0; i < 64; ++i)
        if (read[i] != '?' && read[i] != expected[i])
            return testing::AssertionFailure() << "read " << read << "\n expected " << expected;
    return testing::AssertionSuccess();
}

std::string describe(const WindowReading& reading)
{
    return cells_of(reading) + " banner " + reading.banner + ": " + reading.detail;
}

// Random games from the start, every position kept: legal positions of every stage of a game.
std::vector<Position> random_game(std::mt19937& random)
{
    std::vector<Position> positions{start_position()};
    while (!is_game_over(positions.back())) {
        const Position& now = positions.back();
        const auto moves = legal_moves(now, now.to_move);
        if (moves.empty()) {
            Position passed = now;
            passed.to_move = opponent(now.to_move);
            positions.push_back(passed);
            continue;
        }
        positions.push_back(play(now, moves[random() % moves.size()]));
    }
    return positions;
}

TEST(ReadWindow, ReadsEveryRenderedPictureExactlyInBothFormats)
{
    // Fewer games under the sanitizers, which make each picture some ten times slower.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int games = 6;
#else
    constexpr int games = 50;
#endif
    std::mt19937 random(21);
    TempFolder folder;
    const Renderer with_banner(folder.path(), Banner::stamp);
    const Renderer without_banner(folder.path(), Banner::none);
    int read = 0;
    for (int game = 0; game < games; ++game) {
        const std::vector<Position> positions = random_game(random);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // The last position with the banner as the renderer draws it, and a few mid-game ones.
            const bool banner = i + 1 == positions.size() || random() % 8 == 0;
            const Board board = (banner ? with_banner : without_banner).draw(positions[i]);
            // Every eighth picture goes through a PNG file and every eighth through a BMP file, as
            // the renderer writes them; the rest are read as drawn (the codecs' own tests show that
            // both keep every pixel, and encoding PNG costs ten times the rest).
            const std::size_t route = (std::size_t(game) + i) % 8;
            const WindowReading reading =
                route == 0   ? read_picture_bytes(encode_png(board.picture), looks())
                : route == 4 ? read_picture_bytes(encode_bmp(board.picture, BmpDepth::rgb24), looks())
                             : read_window(board.picture, looks());
            const char* format = route == 0 ? "png" : route == 4 ? "bmp" : "picture";
            SCOPED_TRACE("game " + std::to_string(game) + " position " + std::to_string(i) + " " +
                         format + ": " + describe(reading));
            ASSERT_EQ(reading.verdict, Verdict::exact);
            ASSERT_TRUE(same_board(reading, board_cells(board.last_count.cells)));
            ASSERT_EQ(reading.side, positions[i].to_move);
            ASSERT_EQ(reading.black_count, board.last_count.black_count);
            ASSERT_EQ(reading.white_count, board.last_count.white_count);
            ASSERT_EQ(reading.banner, banner ? result_text(board.last_count) : "-");
            ASSERT_EQ(std::ranges::count(cells_of(reading), '?'), banner ? 8 : 0);
            ++read;
        }
    }
    EXPECT_GT(read, games * 50);
}

TEST(ReadWindow, ReadsFullAndEmptyBoardsAndEveryCount)
{
    // Boards no game reaches: all one colour, empty, and a count for every number from 0 to 64.
    const Renderer renderer(".", Banner::none);
    for (int black = 0; black <= 64; ++black) {
        Position position;
        for (int i = 0; i < 64; ++i)
            position.cells[std::size_t(i % 8)][std::size_t(i / 8)] = i < black ? CellCode::black : CellCode::white;
        if (black % 5 == 1)
            for (int i = 0; i < 64; i += 3)
                position.cells[std::size_t(i % 8)][std::size_t(i / 8)] = CellCode::empty;
        position.to_move = black % 2 ? Turn::white : Turn::black;
        const Board board = renderer.draw(position);
        const WindowReading reading = read_window(board.picture, looks());
        SCOPED_TRACE(describe(reading));
        ASSERT_EQ(reading.verdict, Verdict::exact);
        ASSERT_EQ(cells_of(reading), board_cells(board.last_count.cells));
        ASSERT_EQ(reading.black_count, board.last_count.black_count);
        ASSERT_EQ(reading.white_count, board.last_count.white_count);
    }
}

TEST(ReadWindow, CountsStayInsideTheAreasTheRecountBlanks)
{
    // Otherwise their edges would pile up outside, on pixels the reader takes as fixed.
    for (int number = 0; number <= 64; ++number) {
        Picture picture(548, 480, builtin_panel_colour());
        const Picture before = picture;
        picture.set_font_face("Arial");
        picture.set_font_size(11);
        picture.set_brush_style(BrushStyle::clear);
        const std::string digits = std::to_string(number);
        draw_text(picture, 207 - text_width(picture, digits, default_text_dpi) / 2, 380, digits, default_text_dpi);
        Picture outside = picture;
        outside.fill({190, 380, 224, 398}, builtin_panel_colour());
        EXPECT_TRUE(same_pixels(outside, before)) << number;
    }
}

// The board text the window copies and the reader agree on every picture the window shows, and
// the reader calls it exact unless its signs disagree.
void expect_agrees_with_window(const Board& board, const std::string& step, const std::string& disagreement = "")
{
    SCOPED_TRACE(step);
    const WindowReading reading = read_window(board.picture, looks());
    if (disagreement.empty()) {
        ASSERT_EQ(reading.verdict, Verdict::exact) << describe(reading);
    } else {
        EXPECT_EQ(reading.verdict, Verdict::inconsistent);
        EXPECT_NE(reading.detail.find(disagreement), std::string::npos) << reading.detail;
    }
    const std::string text = board_text(board.last_count, board.turn);
    std::string cells;
    for (int row = 0; row < 8; ++row)
        cells += text.substr(std::size_t(row) * 9, 8);
    EXPECT_TRUE(same_board(reading, cells));
    EXPECT_EQ(text.substr(72), reading.side == Turn::black ? "X to move\n" : "O to move\n");
}

TEST(ReadWindow, AgreesWithTheWindowsBoardTextThroughASession)
{
    TempFolder folder;
    Program program = initial_program(default_text_dpi, folder.path());
    start_up(program);
    Board& board = program.board;
    // The screenshot's own indicators, before any turn change.
    expect_agrees_with_window(board, "start-up");
    EXPECT_TRUE(click_board(board, {141 + 38 * 2, 89 + 38 * 3}));
    expect_agrees_with_window(board, "a black disc on c4, screenshot's indicators");
    set_turn(board, Turn::white);
    expect_agrees_with_window(board, "White to move");
    EXPECT_TRUE(click_board(board, {141, 89}));
    EXPECT_TRUE(click_board(board, {141 + 38 * 2, 89 + 38 * 3})); // white over black
    expect_agrees_with_window(board, "white discs on a1 and over c4");
    clear_first_four(program);
    expect_agrees_with_window(board, "Clear 1st 4");
    set_turn(board, Turn::white);
    for (int column = 0; column < 8; ++column)
        EXPECT_TRUE(click_board(board, {141 + 38 * column, 89 + 38 * 4}));
    expect_agrees_with_window(board, "a white row over the painted-out centre");
    save_snapshot(program);
    set_turn(board, Turn::black);
    reload_last_snapshot(program);
    expect_agrees_with_window(board, "reloaded");
    show_result(board);
    expect_agrees_with_window(board, "banner");
    set_turn(board, Turn::black);
    EXPECT_TRUE(click_board(board, {141 + 38 * 7, 89 + 38 * 7}));
    // The recount takes the cells under the banner for empty; the counts may be lower than the
    // discs drawn, and the banner still names the same winner.
    expect_agrees_with_window(board, "a disc after the banner");
    show_result(board);
    expect_agrees_with_window(board, "the banner again from that count");
}

// Pictures that are no picture of the window: none may come out exact, and none but a window
// picture may come out other than rejected.
TEST(ReadWindow, RejectsWhatIsNotThisWindow)
{
    const Picture window = started_board().picture;
    std::mt19937 random(5);
    Picture noise(548, 480);
    for (int y = 0; y < 480; ++y)
        for (auto& pixel : noise.row(y))
            pixel = Colour{std::uint32_t(random()) & 0xFFFFFF};
    Picture gradient(548, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 548; ++x)
            gradient.set_pixel(x, y, Colour::rgb(std::uint8_t(x * 255 / 547), std::uint8_t(y * 255 / 479),
                                                 std::uint8_t((x + y) % 256)));
    const auto shifted = [&](int dx, int dy) {
        Picture picture(548, 480, colours::black);
        picture.draw(dx, dy, window);
        return picture;
    };
    Picture mirrored(548, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 548; ++x)
            mirrored.set_pixel(547 - x, y, window.pixel(x, y));
    Picture half(548, 240);
    half.draw(0, 0, window);
    Picture larger(600, 500, colours::black);
    larger.draw(0, 0, window);

    const std::pair<const char*, Picture> cases[] = {
        {"noise", noise},
        {"gradient", gradient},
        {"shifted right", shifted(1, 0)},
        {"shifted left", shifted(-1, 0)},
        {"shifted down", shifted(0, 1)},
        {"mirrored", mirrored},
        {"cut in half", half},
        {"in a larger picture", larger},
        {"empty", Picture()},
    };
    for (const auto& [name, picture] : cases) {
        const WindowReading reading = read_window(picture, looks());
        EXPECT_EQ(reading.verdict, Verdict::rejected) << name << ": " << describe(reading);
        EXPECT_EQ(cells_of(reading), std::string(64, '?')) << name;
        EXPECT_FALSE(reading.side || reading.black_count || reading.white_count) << name;
        EXPECT_FALSE(reading.detail.empty()) << name;
    }
}

TEST(ReadWindow, NeverCallsABmpSuitePictureExact)
{
    const fs::path suite = fs::path(BOARDMIME_FIXTURES_DIR) / "bmpsuite";
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(suite)) {
        if (entry.path().extension() != ".bmp")
            continue;
        ++pictures;
        try {
            const WindowReading reading = read_picture_file(entry.path(), looks());
            EXPECT_EQ(reading.verdict, Verdict::rejected) << entry.path();
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(entry.path().filename().string()), std::string::npos) << e.what();
        }
    }
    EXPECT_GT(pictures, 50);
}

// Window pictures whose signs disagree: each is inconsistent, and the detail names what.
TEST(ReadWindow, NamesWhatDisagreesInAnInconsistentPicture)
{
    const Renderer renderer(".", Banner::none);
    Position position = start_position();
    position = play(position, {5, 4}); // f5: Black 4, White 1, White to move
    const Board board = renderer.draw(position);

    const auto redraw_count = [&](Picture picture, Rect area, int centre, int number) {
        picture.fill(area, builtin_panel_colour());
        picture.set_font_face("Arial");
        picture.set_font_size(11);
        picture.set_brush_style(BrushStyle::clear);
        const std::string digits = std::to_string(number);
        draw_text(picture, centre - text_width(picture, digits, default_text_dpi) / 2, 380, digits,
                  default_text_dpi);
        return picture;
    };
    Picture disc_added = board.picture;
    disc_added.draw(122, 70, builtin_pictures().image2); // a1, not recounted
    // Left half of the white disc, right half of the black one: the recount reads a black disc.
    Picture half_and_half = builtin_pictures().image3;
    for (int y = 0; y < 37; ++y)
        for (int x = 19; x < 37; ++x)
            half_and_half.set_pixel(x, y, builtin_pictures().image2.pixel(x, y));
    Picture half_disc = board.picture;
    half_disc.draw(122 + 38 * 7, 70 + 38 * 7, half_and_half);
    Picture count_pixel = board.picture;
    count_pixel.set_pixel(360, 390, Colour::rgb(1, 2, 3));
    // White to move with Black's labels.
    Picture labels_of_other = board.picture;
    Board black_indicators = board;
    draw_turn_indicators(black_indicators.picture, builtin_panel_colour(), Turn::black);
    for (int y = 92; y < 116; ++y)
        for (int x = 4; x < 118; ++x)
            labels_of_other.set_pixel(x, y, black_indicators.picture.pixel(x, y));
    for (int y = 351; y < 375; ++y)
        for (int x = 428; x < 544; ++x)
            labels_of_other.set_pixel(x, y, black_indicators.picture.pixel(x, y));
    Board loser_named = board;
    loser_named.last_count.white_count = 9;
    show_result(loser_named);
    Board with_banner = board;
    show_result(with_banner);
    Picture banner_scratched = with_banner.picture;
    banner_scratched.set_pixel(300, 230, Colour::rgb(9, 9, 9));
    Picture middle_drawn_over = board.picture;
    middle_drawn_over.set_pixel(235, 200, colours::white); // the grid line between c and d

    const std::tuple<const char*, Picture, std::vector<std::string>> cases[] = {
        {"a disc added without a recount", disc_added, {"black count says 4 but 5"}},
        {"a count's digit changed", redraw_count(board.picture, {342, 380, 376, 398}, 359, 5),
         {"black count says 5 but 4"}},
        {"both counts swapped", redraw_count(redraw_count(board.picture, {342, 380, 376, 398}, 359, 1),
                                             {190, 380, 224, 398}, 207, 4),
         {"black count says 1", "white count says 4"}},
        {"a count pixel off by one", count_pixel, {"black count is not a number"}},
        {"half a disc", half_disc, {"cell h8 shows neither"}},
        {"the labels of the other side", labels_of_other,
         {"disc box shows White to move", "turn labels show Black to move", "resign button shows White"}},
        {"a banner naming the loser", loser_named.picture, {"banner says White Wins!", "4 black and 1 white"}},
        {"a banner drawn over", banner_scratched, {"banner's text"}},
        {"the board's middle drawn over", middle_drawn_over, {"drawn over the middle"}},
    };
    for (const auto& [name, picture, named] : cases) {
        const WindowReading reading = read_window(picture, looks());
        EXPECT_EQ(reading.verdict, Verdict::inconsistent) << name << ": " << describe(reading);
        for (const std::string& words : named)
            EXPECT_NE(reading.detail.find(words), std::string::npos) << name << ": " << reading.detail;
    }
}

} // namespace
} // namespace boardmime
