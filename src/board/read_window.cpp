#include "board/read_window.h"

#include "assets/builtin_pictures.h"
#include "board/banner.h"
#include "board/board.h"
#include "board/centre_discs.h"
#include "board/layout.h"
#include "board/turn.h"
#include "picture/text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace boardmime {

std::array<std::array<char, 8>, 8> WindowReading::unknown_cells()
{
    std::array<std::array<char, 8>, 8> cells;
    for (auto& column : cells)
        column.fill('?');
    return cells;
}

namespace {

// The places the window draws on, from the layout and the sizes of the pictures drawn there.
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

Rect resign_area()
{
    const Picture& button = builtin_pictures().image4;
    return Rect::from_size(layout::resign_button.x, layout::resign_button.y, button.width(), button.height());
}

// The areas of each turn indicator, in the order of WindowLooks::turn_indicators.
// Outside the board, the fixed parts are compared on every this many rows.
constexpr int fixed_row_step = 8;

std::array<std::vector<Rect>, 3> turn_indicator_areas()
{
    return {{{layout::black_turn_places.disc_box, layout::white_turn_places.disc_box},
             {layout::white_turn_places.blanked_label_area, layout::black_turn_places.blanked_label_area},
             {resign_area()}}};
}
// How the detail names each indicator, with its verb.
constexpr const char* turn_indicator_names[] = {"the disc box shows", "the turn labels show", "the resign button shows"};

Patch take(const Picture& picture, Rect area)
{
    Patch patch{area.width(), area.height(), {}};
    patch.pixels.reserve(std::size_t(area.width()) * std::size_t(area.height()));
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            patch.pixels.push_back(picture.pixel(x, y));
    return patch;
}

// Whether `count` pixels from `a` and from `b` are equal. Most runs are a few dozen pixels (a
// disc's rows, the grid between the cells), where a call to memcmp costs more than comparing four
// pixels at a time in a vector register; long rows go to memcmp.
inline bool same_run(const Colour* a, const Colour* b, int count)
{
    if (count >= 64)
        return std::memcmp(a, b, std::size_t(count) * sizeof(Colour)) == 0;
    using Four = std::uint32_t __attribute__((vector_size(16)));
    Four different{};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Four x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        different |= x ^ y;
    }
    std::uint32_t rest = different[0] | different[1] | different[2] | different[3];
    for (; i < count; ++i)
        rest |= a[i].value ^ b[i].value;
    return rest == 0;
}

// Whether the picture shows the patch with its top-left at the area's. Precondition: the patch
// lies inside the picture.
bool shows(const Picture& picture, Rect area, const Patch& patch)
{
    for (int y = 0; y < patch.height; ++y)
        if (!same_run(picture.row(area.top + y).data() + area.left,
                      patch.pixels.data() + std::size_t(y) * std::size_t(patch.width), patch.width))
            return false;
    return true;
}

// The runs of a mask of the window's size, row by row.
std::vector<Span> runs(const std::vector<bool>& mask, int width, int height)
{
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

void mark(std::vector<bool>& mask, int width, Rect area, bool value)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            mask[std::size_t(y) * std::size_t(width) + std::size_t(x)] = value;
}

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

Picture cut(const Picture& picture, Rect area)
{
    Picture part(area.width(), area.height());
    part.draw(-area.left, -area.top, picture);
    return part;
}

// The pixels that either disc picture does not leave to the board, as runs from the cell's top-left.
std::vector<Span> disc_pixels()
{
    const BuiltinPictures& images = builtin_pictures();
    const Picture& black = images.image2;
    const Picture& white = images.image3;
    const Colour black_key = black.pixel(0, black.height() - 1);
    const Colour white_key = white.pixel(0, white.height() - 1);
    std::vector<bool> covered(std::size_t(black.width()) * std::size_t(black.height()));
    for (int y = 0; y < black.height(); ++y)
        for (int x = 0; x < black.width(); ++x)
            covered[std::size_t(y) * std::size_t(black.width()) + std::size_t(x)] =
                black.pixel(x, y) != black_key || white.pixel(x, y) != white_key;
    return runs(covered, black.width(), black.height());
}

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
    std::vector<Picture> underlays{cut(screenshot, area)};
    if (is_centre_cell(layout::cell_top_left(column, row)))
        underlays.push_back(cut(painted_out, area));
    std::vector<WindowLooks::CellLook> cell;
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

// Whether the cell at `at` shows `inside` on its disc pixels, leaving out those inside `hidden`.
bool cell_shows(const Picture& picture, Point at, const std::vector<Span>& disc, const std::vector<Colour>& inside,
                Rect hidden)
{
    const Colour* want = inside.data();
    for (const Span& run : disc) {
        const int y = at.y + run.y;
        const int left = at.x + run.left;
        const int right = at.x + run.right;
        const Colour* have = picture.row(y).data();
        if (y < hidden.top || y >= hidden.bottom) {
            if (!same_run(have + left, want, right - left))
                return false;
        } else {
            // Left and right of the hidden area.
            const int cut_left = std::clamp(hidden.left, left, right);
            const int cut_right = std::clamp(hidden.right, left, right);
            if (!same_run(have + left, want, cut_left - left) ||
                !same_run(have + cut_right, want + (cut_right - left), right - cut_right))
                return false;
        }
        want += right - left;
    }
    return true;
}

// The counter's area after the recount wrote `number` into it.
Patch count_look(int number, Colour panel, int text_dpi)
{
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
    draw_text(picture, layout::banner_text_centre - text_width(picture, text, text_dpi) / 2 - layout::banner.x,
              layout::banner_text_top - layout::banner.y, text, text_dpi);
    return take(picture, picture.bounds());
}

// Each turn indicator as the screenshot shows it and as the window draws it for either side, once
// after the other side's and once after its own (areas the other side blanks differ between them).
std::array<std::vector<WindowLooks::TurnLook>, 3> turn_looks(const Picture& screenshot, Turn screenshot_side,
                                                             Colour panel)
{
    std::vector<std::pair<Turn, Picture>> pictures{{screenshot_side, screenshot}};
    Picture drawn = screenshot;
    for (Turn side : {Turn::white, Turn::black, Turn::white, Turn::black}) {
        draw_turn_indicators(drawn, panel, side);
        pictures.emplace_back(side, drawn);
    }
    const auto areas = turn_indicator_areas();
    std::array<std::vector<WindowLooks::TurnLook>, 3> looks;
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

std::string square(int column, int row)
{
    return std::string(1, char('a' + column)) + std::to_string(row + 1);
}

std::string side_name(Turn side) { return side == Turn::black ? "Black" : "White"; }

// "c4", "c4 and d5", "c4, d5, e6 and 3 more".
std::string list_of(const std::vector<std::string>& names)
{
    constexpr std::size_t shown = 4;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    if (names.size() > shown)
        text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

WindowReading rejected(std::string why)
{
    WindowReading reading;
    reading.verdict = Verdict::rejected;
    reading.detail = std::move(why);
    return reading;
}

// Why the picture is no picture of the window, or nothing when its fixed parts are all there.
std::optional<std::string> missing_fixed_parts(const Picture& picture, const WindowLooks& looks)
{
    const auto differs = [&](const Span& span) {
        return !same_run(picture.row(span.y).data() + span.left, looks.screenshot.row(span.y).data() + span.left,
                         span.right - span.left);
    };
    if (std::ranges::none_of(looks.fixed, differs))
        return std::nullopt;
    std::size_t different = 0;
    std::size_t all = 0;
    std::optional<Point> first;
    for (const Span& span : looks.fixed) {
        for (int x = span.left; x < span.right; ++x) {
            ++all;
            if (picture.pixel(x, span.y) != looks.screenshot.pixel(x, span.y)) {
                ++different;
                if (!first)
                    first = Point{x, span.y};
            }
        }
    }
    return "the window's fixed parts are not where they belong: " + std::to_string(different) + " of their " +
           std::to_string(all) + " pixels differ, the first at (" + std::to_string(first->x) + ", " +
           std::to_string(first->y) + ")";
}

std::optional<int> read_count(const Picture& picture, Rect area, const WindowLooks& looks)
{
    for (std::size_t number = 0; number < looks.counts.size(); ++number)
        if (shows(picture, area, looks.counts[number]))
            return int(number);
    return std::nullopt;
}

// The sides a turn indicator shows: none, one, or (were two looks alike) both.
std::vector<Turn> sides_shown(const Picture& picture, const std::vector<Rect>& areas,
                              const std::vector<WindowLooks::TurnLook>& looks)
{
    std::vector<Turn> sides;
    for (const auto& look : looks) {
        bool all = true;
        for (std::size_t i = 0; i < areas.size() && all; ++i)
            all = shows(picture, areas[i], look.areas[i]);
        if (all && std::ranges::find(sides, look.side) == sides.end())
            sides.push_back(look.side);
    }
    return sides;
}

void read_turn(const Picture& picture, const WindowLooks& looks, WindowReading& reading,
               std::vector<std::string>& problems)
{
    const auto areas = turn_indicator_areas();
    std::array<std::vector<Turn>, 3> shown;
    for (std::size_t i = 0; i < areas.size(); ++i)
        shown[i] = sides_shown(picture, areas[i], looks.turn_indicators[i]);
    const bool agree = std::ranges::all_of(shown, [&](const auto& sides) { return sides.size() == 1; }) &&
                       std::ranges::all_of(shown, [&](const auto& sides) { return sides[0] == shown[0][0]; });
    if (agree) {
        reading.side = shown[0][0];
        return;
    }
    std::string text = "the turn indicators disagree:";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        text += i == 0 ? " " : ", ";
        text += turn_indicator_names[i];
        text += shown[i].size() == 1 ? " " + side_name(shown[i][0]) + " to move" : " neither side";
    }
    problems.push_back(text);
}

// The banner's text, "?" for a banner whose text is not one the window writes, "-" for none.
std::string read_banner(const Picture& picture, const WindowLooks& looks)
{
    const Rect area = banner_area();
    for (const auto& banner : looks.banners)
        if (shows(picture, area, banner.pixels))
            return banner.text;
    // The panel's top and bottom rows carry no text: a banner is there when they are.
    const Patch& panel = looks.banners.front().pixels;
    const auto row_shown = [&](int y) {
        return same_run(picture.row(area.top + y).data() + area.left,
                        panel.pixels.data() + std::size_t(y) * std::size_t(panel.width), panel.width);
    };
    return row_shown(0) && row_shown(panel.height - 1) ? "?" : "-";
}

// The drawn counts against the discs in sight; `cells_known` when every cell in sight was read.
void check_counts(const WindowReading& reading, int hidden, bool cells_known, std::vector<std::string>& problems)
{
    int discs[2] = {0, 0};
    for (const auto& column : reading.cells)
        for (char cell : column) {
            discs[0] += cell == 'X';
            discs[1] += cell == 'O';
        }
    const std::optional<int> counts[2] = {reading.black_count, reading.white_count};
    const char* names[2] = {"black", "white"};
    for (int i = 0; i < 2; ++i) {
        if (!counts[i]) {
            problems.push_back(std::string("the ") + names[i] + " count is not a number the window draws");
            continue;
        }
        if (!cells_known)
            continue;
        // Under a banner, the hidden cells may hold discs the counts include.
        if (hidden == 0 ? *counts[i] != discs[i] : *counts[i] < discs[i])
            problems.push_back(std::string("the ") + names[i] + " count says " + std::to_string(*counts[i]) +
                               " but " + std::to_string(discs[i]) + " " + names[i] + " discs are " +
                               (hidden == 0 ? "on the board" : "in sight"));
    }
    if (cells_known && hidden > 0 && counts[0] && counts[1] && *counts[0] >= discs[0] && *counts[1] >= discs[1] &&
        (*counts[0] - discs[0]) + (*counts[1] - discs[1]) > hidden)
        problems.push_back("the counts say " + std::to_string(*counts[0]) + " black and " +
                           std::to_string(*counts[1]) + " white, more than the discs in sight and the " +
                           std::to_string(hidden) + " cells under the banner can hold");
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
    std::vector<bool> board_under_banner(drawn.size(), false);
    mark(board_under_banner, width, banner_area(), true);
    for (std::size_t i = 0; i < drawn.size(); ++i)
        board_under_banner[i] = board_under_banner[i] && !drawn[i];
    mark(drawn, width, banner_area(), true);
    // Every pixel of the board's grid, which the cells are read against, and every eighth row of
    // the other fixed pixels: enough to refuse a picture that is shifted, mirrored, scaled or of
    // another window, at a fraction of the cost of comparing them all.
    const int board_side = layout::cell_pitch * layout::board_cells;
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
            fixed[i] = !drawn[i] && (y % fixed_row_step == 0 || grid[i]);
        }
    looks.fixed = runs(fixed, width, height);
    looks.under_banner = runs(board_under_banner, width, height);

    Picture painted_out = looks.screenshot;
    paint_out_centre_discs(painted_out, panel);
    for (int column = 0; column < layout::board_cells; ++column)
        for (int row = 0; row < layout::board_cells; ++row)
            looks.cells[std::size_t(column * 8 + row)] = cell_looks(looks.screenshot, painted_out, column, row, looks);

    for (int number = 0; number <= layout::board_cells * layout::board_cells; ++number)
        looks.counts.push_back(count_look(number, panel, text_dpi));

    BoardState draw;
    draw.black_count = draw.white_count = 1;
    BoardState black_wins = draw;
    black_wins.black_count = 2;
    BoardState white_wins = draw;
    white_wins.white_count = 2;
    for (const BoardState& state : {draw, black_wins, white_wins}) {
        const std::string text = result_text(state);
        looks.banners.push_back({text, banner_look(text, text_dpi)});
    }

    looks.turn_indicators = turn_looks(looks.screenshot, initial_board(text_dpi).turn, panel);
    return looks;
}

WindowReading read_window(const Picture& picture, const WindowLooks& looks)
{
    if (picture.width() != looks.screenshot.width() || picture.height() != looks.screenshot.height())
        return rejected("the picture is " + std::to_string(picture.width()) + " x " +
                        std::to_string(picture.height()) + " pixels, the window's are " +
                        std::to_string(looks.screenshot.width()) + " x " + std::to_string(looks.screenshot.height()));
    if (auto why = missing_fixed_parts(picture, looks))
        return rejected(std::move(*why));

    WindowReading reading;
    std::vector<std::string> problems;

    reading.banner = read_banner(picture, looks);
    const bool banner_shown = reading.banner != "-";
    if (reading.banner == "?")
        problems.push_back("the result banner's text is none the window writes, or something is drawn over it");
    const Rect hidden_area = banner_shown ? banner_area() : Rect{};
    if (!banner_shown) {
        const bool board_kept = std::ranges::all_of(looks.under_banner, [&](const Span& span) {
            return same_run(picture.row(span.y).data() + span.left, looks.screenshot.row(span.y).data() + span.left,
                            span.right - span.left);
        });
        if (!board_kept)
            problems.push_back("something other than discs is drawn over the middle of the board");
    }

    int hidden = 0;
    std::vector<std::string> unclear;
    for (int column = 0; column < layout::board_cells; ++column) {
        for (int row = 0; row < layout::board_cells; ++row) {
            char& cell = reading.cells[std::size_t(column)][std::size_t(row)];
            if (hidden_area.contains(layout::sample_point(column, row))) {
                ++hidden;
                continue;
            }
            const Point at = layout::cell_top_left(column, row);
            for (const auto& look : looks.cells[std::size_t(column * 8 + row)])
                if (cell_shows(picture, at, looks.disc_pixels, looks.cell_insides[look.inside], hidden_area)) {
                    cell = look.cell;
                    break;
                }
            if (cell == '?')
                unclear.push_back(square(column, row));
        }
    }
    if (!unclear.empty())
        problems.push_back((unclear.size() == 1 ? "cell " : "cells ") + list_of(unclear) +
                           (unclear.size() == 1 ? " shows" : " show") + " neither a disc nor an empty cell");

    reading.black_count = read_count(picture, layout::black_count_area, looks);
    reading.white_count = read_count(picture, layout::white_count_area, looks);
    check_counts(reading, hidden, unclear.empty(), problems);

    if (banner_shown && reading.banner != "?" && reading.black_count && reading.white_count) {
        BoardState drawn;
        drawn.black_count = *reading.black_count;
        drawn.white_count = *reading.white_count;
        if (result_text(drawn) != reading.banner)
            problems.push_back("the banner says " + reading.banner + " but the counts say " +
                               std::to_string(drawn.black_count) + " black and " + std::to_string(drawn.white_count) +
                               " white");
    }

    read_turn(picture, looks, reading, problems);

    reading.verdict = problems.empty() ? Verdict::exact : Verdict::inconsistent;
    for (const std::string& problem : problems)
        reading.detail += (reading.detail.empty() ? "" : "; ") + problem;
    return reading;
}

} // namespace boardmime
