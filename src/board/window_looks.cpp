/*
 * Builds, once per text resolution, every exact look a picture of the window may show, so that
 * reading one is a chain of pixel comparisons. window_looks starts from the built-in screenshot
 * and marks a mask of every pixel the window can draw on; the rest becomes fixed runs and anchors.
 * It then redraws each cell, counter, banner and turn indicator with the window's own pictures and
 * text and keeps the results. cell_looks reads looks.disc_pixels and grows the shared
 * looks.cell_insides, so the cells are built after disc_pixels is set.
 */
#include "board/window_looks.h"

#include "assets/builtin_pictures.h"
#include "board/banner.h"
#include "board/board.h"
#include "board/centre_discs.h"
#include "board/layout.h"
#include "board/turn.h"
#include "picture/text.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace boardmime {

// The area takes the size of the image2 picture, the black disc, so it covers exactly where a
// stamped disc lands.
Rect cell_area(int column, int row)
{
    const Point at = layout::cell_top_left(column, row);
    const Picture& disc = builtin_pictures().image2;
    return Rect::from_size(at.x, at.y, disc.width(), disc.height());
}

Rect banner_area()
{
    const Picture& panel = builtin_pictures().image10;
    return Rect::from_size(layout::banner.x, layout::banner.y, panel.width(), panel.height());
}

// The disc boxes of both sides, then both label areas, then the resign button sized from image4;
// the order of the three groups matches WindowLooks::turn_indicators.
std::array<std::vector<Rect>, 3> turn_indicator_areas()
{
    const Picture& button = builtin_pictures().image4;
    const Rect resign = Rect::from_size(layout::resign_button.x, layout::resign_button.y, button.width(), button.height());
    return {{{layout::black_turn_places.disc_box, layout::white_turn_places.disc_box},
             {layout::white_turn_places.blanked_label_area, layout::black_turn_places.blanked_label_area},
             {resign}}};
}

namespace {

// Outside the board, the fixed parts are compared on every this many rows.
constexpr int fixed_row_step = 8;

// Copies the area row by row; the area is taken to lie inside the picture.
Patch take(const Picture& picture, Rect area)
{
    Patch patch{area.width(), area.height(), {}};
    patch.pixels.reserve(std::size_t(area.width()) * std::size_t(area.height()));
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            patch.pixels.push_back(picture.pixel(x, y));
    return patch;
}

// The runs of a mask of the window's size, row by row.
std::vector<Span> runs(const std::vector<bool>& mask, int width, int height)
{
    // Each row is scanned for maximal runs of set entries: a row reading 0110100 gives [1, 3) and
    // [4, 5), and an empty row gives nothing.
    std::vector<Span> spans;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            while (x < width && !mask[std::size_t(y) * std::size_t(width) + std::size_t(x)])
                ++x;
            const int left = x;
            while (x < width && mask[std::size_t(y) * std::size_t(width) + std::size_t(x)])
                ++x;
            if (x > left)
                spans.push_back({y, left, x});
        }
    }
    return spans;
}

// The rectangle must lie inside the mask, whose rows are `width` entries long.
void mark(std::vector<bool>& mask, int width, Rect area, bool value)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            mask[std::size_t(y) * std::size_t(width) + std::size_t(x)] = value;
}

// The same exact test the recount uses: only pure black or pure white reads as a disc, any other
// colour as empty.
char recount_reading(Colour c)
{
    if (c == colours::black)
        return 'X';
    if (c == colours::white)
        return 'O';
    return '-';
}

bool is_centre_cell(Point top_left)
{
    return std::ranges::find(layout::centre_cells, top_left) != std::end(layout::centre_cells);
}

// The pixels that either disc picture does not leave to the board, as runs from the cell's top-left.
std::vector<Span> disc_pixels()
{
    const BuiltinPictures& images = builtin_pictures();
    const Picture& black = images.image2;
    const Picture& white = images.image3;
    // The bottom-left pixel of each disc picture is taken as the colour it leaves to the board; a
    // pixel belongs to the disc area when either picture differs from its own key there, so the
    // runs cover both discs.
    const Colour black_key = black.pixel(0, black.height() - 1);
    const Colour white_key = white.pixel(0, white.height() - 1);
    std::vector<bool> covered(std::size_t(black.width()) * std::size_t(black.height()));
    for (int y = 0; y < black.height(); ++y)
        for (int x = 0; x < black.width(); ++x)
            covered[std::size_t(y) * std::size_t(black.width()) + std::size_t(x)] =
                black.pixel(x, y) != black_key || white.pixel(x, y) != white_key;
    return runs(covered, black.width(), black.height());
}

// Concatenates the colours along the runs in their order, so two insides compare equal exactly
// when every pixel matches.
std::vector<Colour> inside_of(const Picture& cell, const std::vector<Span>& inside)
{
    std::vector<Colour> pixels;
    for (const Span& run : inside)
        for (int x = run.left; x < run.right; ++x)
            pixels.push_back(cell.pixel(x, run.y));
    return pixels;
}

// A cell can show what the screenshot shows there or, on the centre cells, the outline "Clear
// 1st 4" paints out; and either of those under one disc or under one disc stamped over the other.
std::vector<WindowLooks::CellLook> cell_looks(const Picture& screenshot, const Picture& painted_out, int column,
                                              int row, WindowLooks& looks)
{
    const BuiltinPictures& images = builtin_pictures();
    const Rect area = cell_area(column, row);
    // Centre cells get a second underlay, the painted-out one, so a picture saved after "Clear 1st
    // 4" is recognised too.
    std::vector<Picture> underlays{cut(screenshot, area)};
    if (is_centre_cell(layout::cell_top_left(column, row)))
        underlays.push_back(cut(painted_out, area));
    std::vector<WindowLooks::CellLook> cell;
    // An inside not yet known is appended, so `index`, taken before the append, is valid either
    // way; a cell keeps one look per inside, the first one met, with the reading of its sample
    // point.
    const auto add = [&](const Picture& picture) {
        std::vector<Colour> inside = inside_of(picture, looks.disc_pixels);
        const auto known = std::ranges::find(looks.cell_insides, inside);
        const std::size_t index = std::size_t(known - looks.cell_insides.begin());
        if (known == looks.cell_insides.end())
            looks.cell_insides.push_back(std::move(inside));
        if (std::ranges::find(cell, index, &WindowLooks::CellLook::inside) == cell.end())
            cell.push_back(
                {recount_reading(picture.pixel(layout::sample_offset, layout::sample_offset)), index});
    };
    for (const Picture& underlay : underlays) {
        add(underlay);
        // Each underlay yields five looks: bare, each disc alone, and each disc stamped over the
        // other; a centre cell may hold up to ten before duplicates are dropped.
        for (const Picture* first : {&images.image2, &images.image3}) {
            Picture one = underlay;
            one.draw(0, 0, *first);
            add(one);
            Picture two = one;
            two.draw(0, 0, first == &images.image2 ? images.image3 : images.image2);
            add(two);
        }
    }
    return cell;
}

// The counter's area after the recount wrote `number` into it.
Patch count_look(int number, Colour panel, int text_dpi)
{
    // Both counters look alike, so the white one's area and centre stand for either; the digits
    // are drawn relative to the area's top-left on a panel-colour blank, as the recount draws
    // them.
    const Rect area = layout::white_count_area;
    Picture picture(area.width(), area.height(), panel);
    picture.set_font_face("Arial");
    picture.set_font_size(layout::count_points);
    picture.set_brush_style(BrushStyle::clear);
    const std::string digits = std::to_string(number);
    draw_text(picture, layout::white_count_centre - text_width(picture, digits, text_dpi) / 2 - area.left,
              layout::count_top - area.top, digits, text_dpi);
    return take(picture, picture.bounds());
}

Patch banner_look(const std::string& text, int text_dpi)
{
    Picture picture = builtin_pictures().image10;
    picture.set_font_face("Arial");
    picture.set_font_size(layout::banner_points);
    picture.set_brush_style(BrushStyle::clear);
    // The text is centred on the layout's banner centre, moved into the panel picture's own
    // coordinates.
    draw_text(picture, layout::banner_text_centre - text_width(picture, text, text_dpi) / 2 - layout::banner.x,
              layout::banner_text_top - layout::banner.y, text, text_dpi);
    return take(picture, picture.bounds());
}

// Each turn indicator as the screenshot shows it and as the window draws it for either side, once
// after the other side's and once after its own (areas the other side blanks differ between them).
std::array<std::vector<WindowLooks::TurnLook>, 3> turn_looks(const Picture& screenshot, Turn screenshot_side,
                                                             Colour panel)
{
    // Indicators are drawn over one another in the order White, Black, White, Black, keeping each
    // result: the first drawing starts from the screenshot's indicators, each later one from the
    // other side's.
    std::vector<std::pair<Turn, Picture>> pictures{{screenshot_side, screenshot}};
    Picture drawn = screenshot;
    for (Turn side : {Turn::white, Turn::black, Turn::white, Turn::black}) {
        draw_turn_indicators(drawn, panel, side);
        pictures.emplace_back(side, drawn);
    }
    const auto areas = turn_indicator_areas();
    std::array<std::vector<WindowLooks::TurnLook>, 3> looks;
    // Each indicator gets one look per picture, five in all, each with a patch for every one of
    // its areas.
    for (std::size_t indicator = 0; indicator < areas.size(); ++indicator) {
        for (const auto& [side, picture] : pictures) {
            WindowLooks::TurnLook look{side, {}};
            for (Rect area : areas[indicator])
                look.areas.push_back(take(picture, area));
            looks[indicator].push_back(std::move(look));
        }
    }
    return looks;
}

// The smallest rectangle of a patch's area outside which all the patches are alike.
Rect differing_box(const std::vector<Patch>& patches)
{
    const Patch& first = patches.front();
    // The box starts inverted and grows to take in each differing pixel; pixels differing only at
    // x 3 to 5 on rows 2 to 9 give {3, 2, 6, 10}. When nothing differs the whole area is returned.
    Rect box{first.width, first.height, 0, 0};
    for (const Patch& patch : patches)
        for (int y = 0; y < first.height; ++y)
            for (int x = 0; x < first.width; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(first.width) + std::size_t(x);
                if (patch.pixels[i] != first.pixels[i])
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
            }
    return box.empty() ? Rect{0, 0, first.width, first.height} : box;
}

// The anchors: undrawn points with an undrawn pixel around them, every second one along the
// edges of the screenshot (a channel changing by 32 or more within the pixel around) and every
// twelfth one elsewhere.
std::vector<Point> anchors(const Picture& screenshot, const std::vector<bool>& drawn)
{
    const int width = screenshot.width();
    const int height = screenshot.height();
    // A point qualifies only if neither it nor any of its eight neighbours is drawn on.
    const auto undrawn_around = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (drawn[std::size_t(y + dy) * std::size_t(width) + std::size_t(x + dx)])
                    return false;
        return true;
    };
    // A point is on an edge when some neighbour differs from it by 32 or more in any one channel.
    const auto on_edge = [&](int x, int y) {
        const Colour centre = screenshot.pixel(x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Colour other = screenshot.pixel(x + dx, y + dy);
                if (std::abs(other.red() - centre.red()) >= 32 || std::abs(other.green() - centre.green()) >= 32 ||
                    std::abs(other.blue() - centre.blue()) >= 32)
                    return true;
            }
        return false;
    };
    std::vector<Point> edges;
    std::vector<Point> flat;
    // The scan stays one pixel in from the border, so neither neighbourhood check leaves the
    // picture.
    for (int y = 1; y + 1 < height; ++y)
        for (int x = 1; x + 1 < width; ++x) {
            if (!undrawn_around(x, y))
                continue;
            // Only points with both coordinates even are tested as edges; a point not taken as an
            // edge is kept as flat only when both are multiples of 12, so (24, 36) can be flat but
            // (24, 30) cannot.
            if (x % 2 == 0 && y % 2 == 0 && on_edge(x, y))
                edges.push_back({x, y});
            else if (x % 12 == 0 && y % 12 == 0)
                flat.push_back({x, y});
        }
    // Edge points come before flat ones in the returned list.
    edges.insert(edges.end(), flat.begin(), flat.end());
    return edges;
}

} // namespace

WindowLooks window_looks(int text_dpi)
{
    const BuiltinPictures& images = builtin_pictures();
    const Colour panel = builtin_panel_colour();
    WindowLooks looks;
    looks.text_dpi = text_dpi;
    looks.screenshot = images.image1;
    const int width = looks.screenshot.width();
    const int height = looks.screenshot.height();

    // Everything the window may draw on; the rest is fixed.
    std::vector<bool> drawn(std::size_t(width) * std::size_t(height), false);
    // Disc pixels are marked at every cell, leaving the outside of the discs fixed; then the
    // counters and every turn indicator area.
    looks.disc_pixels = disc_pixels();
    for (int column = 0; column < layout::board_cells; ++column)
        for (int row = 0; row < layout::board_cells; ++row) {
            const Point at = layout::cell_top_left(column, row);
            for (const Span& run : looks.disc_pixels)
                mark(drawn, width, {at.x + run.left, at.y + run.y, at.x + run.right, at.y + run.y + 1}, true);
        }
    mark(drawn, width, layout::white_count_area, true);
    mark(drawn, width, layout::black_count_area, true);
    for (const auto& areas : turn_indicator_areas())
        for (Rect area : areas)
            mark(drawn, width, area, true);
    // Taken before the banner is marked, since afterwards its whole area would count as drawn; it
    // keeps only the board's pixels that the banner may hide.
    std::vector<bool> board_under_banner(drawn.size(), false);
    mark(board_under_banner, width, banner_area(), true);
    for (std::size_t i = 0; i < drawn.size(); ++i)
        board_under_banner[i] = board_under_banner[i] && !drawn[i];
    mark(drawn, width, banner_area(), true);
    // Every pixel of the board's grid, which the cells are read against, and every eighth row of
    // the other fixed pixels: enough to refuse a picture that is shifted, mirrored, scaled or of
    // another window, at a fraction of the cost of comparing them all.
    const int board_side = layout::cell_pitch * layout::board_cells;
    // The board's square with every cell area cut out leaves just the grid between cells.
    const Rect board = Rect::from_size(layout::board_origin.x, layout::board_origin.y, board_side, board_side);
    std::vector<bool> grid(drawn.size(), false);
    mark(grid, width, board, true);
    for (int column = 0; column < layout::board_cells; ++column)
        for (int row = 0; row < layout::board_cells; ++row)
            mark(grid, width, cell_area(column, row), false);
    std::vector<bool> fixed(drawn.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            // Row 16, for instance, is kept across the picture wherever undrawn, while row 17
            // keeps only grid pixels.
            fixed[i] = !drawn[i] && (y % fixed_row_step == 0 || grid[i]);
        }
    looks.fixed = runs(fixed, width, height);
    looks.fixed_colours = inside_of(looks.screenshot, looks.fixed);
    looks.under_banner = runs(board_under_banner, width, height);
    // Anchors use the mask with the banner marked, so none lies where a banner can appear.
    looks.anchors = anchors(looks.screenshot, drawn);

    // Painted out once and shared by every cell; only the centre cells use it.
    Picture painted_out = looks.screenshot;
    paint_out_centre_discs(painted_out, panel);
    for (int column = 0; column < layout::board_cells; ++column)
        for (int row = 0; row < layout::board_cells; ++row)
            looks.cells[std::size_t(column * 8 + row)] = cell_looks(looks.screenshot, painted_out, column, row, looks);

    // One patch per number from 0 to 64, so a patch's index is the number it shows.
    for (int number = 0; number <= layout::board_cells * layout::board_cells; ++number)
        looks.counts.push_back(count_look(number, panel, text_dpi));
    looks.count_digits = differing_box(looks.counts);

    BoardState draw;
    // Three counts, 1 to 1, 2 to 1 for Black and 1 to 2 for White, each give result_text one
    // banner text to draw.
    draw.black_count = draw.white_count = 1;
    BoardState black_wins = draw;
    black_wins.black_count = 2;
    BoardState white_wins = draw;
    white_wins.white_count = 2;
    for (const BoardState& state : {draw, black_wins, white_wins}) {
        const std::string text = result_text(state);
        looks.banners.push_back({text, banner_look(text, text_dpi)});
    }

    // The screenshot is taken to show the side the initial board starts with.
    looks.turn_indicators = turn_looks(looks.screenshot, initial_board(text_dpi).turn, panel);
    return looks;
}

} // namespace boardmime
