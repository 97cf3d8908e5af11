/*
 * Reads a screenshot-sized picture of the board window by comparing it pixel for pixel with known
 * looks taken from one screenshot. The picture is rejected when its size differs or any fixed part
 * of the window differs. Otherwise the banner is read first, because the area it covers decides
 * which cells are counted as hidden. Then come the cells, the two counts, the banner against the
 * counts, and the turn indicators. Each disagreement is added to one problem list, which becomes
 * the `; `-joined detail and makes the verdict inconsistent rather than exact.
 */
#include "board/read_window.h"

#include "board/banner.h"
#include "board/layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace boardmime {

// Cells are indexed [column][row], as read_window fills them; every one starts as '?'.
std::array<std::array<char, 8>, 8> WindowReading::unknown_cells()
{
    std::array<std::array<char, 8>, 8> cells;
    for (auto& column : cells)
        column.fill('?');
    return cells;
}

namespace {

// How the detail names each indicator, with its verb.
constexpr const char* turn_indicator_names[] = {"the disc box shows", "the turn labels show", "the resign button shows"};

// Whether `count` pixels from `a` and from `b` are equal. Most runs are a few dozen pixels (a
// disc's rows, the grid between the cells), where a call to memcmp costs more than comparing four
// pixels at a time in a vector register; long rows go to memcmp.
inline bool same_run(const Colour* a, const Colour* b, int count)
{
    // Short runs fall through to the vector loop; for example, with count 10 it compares pixels
    // 0–3 and 4–7 there, and 8–9 in the tail loop.
    if (count >= 64)
        return std::memcmp(a, b, std::size_t(count) * sizeof(Colour)) == 0;
    using Four = std::uint32_t __attribute__((vector_size(16)));
    // Each lane collects the XOR of every pixel it compared, so any differing bit anywhere leaves
    // some lane nonzero.
    Four different{};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Four x, y;
        // memcpy loads 16 bytes from each run into a vector without assuming the pointers are
        // aligned.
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
    // The patch is stored row by row with `width` as its stride. Each of its rows is compared with
    // the picture row starting at area.left, and the first row that differs ends the check.
    for (int y = 0; y < patch.height; ++y)
        if (!same_run(picture.row(area.top + y).data() + area.left,
                      patch.pixels.data() + std::size_t(y) * std::size_t(patch.width), patch.width))
            return false;
    return true;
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
            // For example, a span from 10 to 30 with the hidden area from 20 to 50 gives cut_left
            // 20 and cut_right 30. That compares pixels 10–19 and an empty run at 30, reading
            // `want` from offset 20.
            const int cut_right = std::clamp(hidden.right, left, right);
            if (!same_run(have + left, want, cut_left - left) ||
                !same_run(have + cut_right, want + (cut_right - left), right - cut_right))
                return false;
        }
        want += right - left;
    }
    return true;
}

std::string square(int column, int row)
{
    // Column 2, row 3 gives "c4"; columns become letters from 'a', and rows count from 1.
    return std::string(1, char('a' + column)) + std::to_string(row + 1);
}

std::string side_name(Turn side) { return side == Turn::black ? "Black" : "White"; }

// "c4", "c4 and d5", "c4, d5, e6 and 3 more".
std::string list_of(const std::vector<std::string>& names)
{
    // Four names give "a, b, c and d". Five give "a, b, c, d and 1 more", because a fifth name
    // turns the fourth separator into a comma.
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

// Only the verdict and the detail are set; the cells, counts and side keep their defaults.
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
    // The quick pass runs span by span; only when some span differs does the slower per-pixel
    // count below run, to build the message.
    const auto differs = [&](const Span& span) {
        return !same_run(picture.row(span.y).data() + span.left, looks.screenshot.row(span.y).data() + span.left,
                         span.right - span.left);
    };
    if (std::ranges::none_of(looks.fixed, differs))
        return std::nullopt;
    std::size_t different = 0;
    std::size_t all = 0;
    // `first` is always set by the loop below, since at least one span was found to differ.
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
    // The look at index n is the drawing of the number n, so the first matching patch gives the
    // count.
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
        // A look counts only when all of its areas show, compared in order with the indicator's
        // areas.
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
    // The first all_of guarantees every list has exactly one side before the second one reads
    // sides[0], because && stops early.
    const bool agree = std::ranges::all_of(shown, [&](const auto& sides) { return sides.size() == 1; }) &&
                       std::ranges::all_of(shown, [&](const auto& sides) { return sides[0] == shown[0][0]; });
    if (agree) {
        reading.side = shown[0][0];
        return;
    }
    // reading.side is left unset when the indicators disagree. A list with no side or with two
    // sides is worded "neither side".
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
            // 'X' counts as a black disc and 'O' as a white one; '?' cells count as neither.
            discs[0] += cell == 'X';
            discs[1] += cell == 'O';
        }
    const std::optional<int> counts[2] = {reading.black_count, reading.white_count};
    const char* names[2] = {"black", "white"};
    for (int i = 0; i < 2; ++i) {
        // A count that matches no drawn number is reported even when the cells could not all be
        // read.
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
    // The discs that each count claims beyond those in sight must fit under the banner. For
    // example, with 4 hidden cells, black 10 against 8 in sight and white 9 against 6 in sight
    // need 2 + 3 = 5 cells, which is more than 4, so this is reported.
    if (cells_known && hidden > 0 && counts[0] && counts[1] && *counts[0] >= discs[0] && *counts[1] >= discs[1] &&
        (*counts[0] - discs[0]) + (*counts[1] - discs[1]) > hidden)
        problems.push_back("the counts say " + std::to_string(*counts[0]) + " black and " +
                           std::to_string(*counts[1]) + " white, more than the discs in sight and the " +
                           std::to_string(hidden) + " cells under the banner can hold");
}

} // namespace

WindowReading read_window(const Picture& picture, const WindowLooks& looks)
{
    // The size check comes first, so every row and pixel read below stays inside the picture.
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
    // Without a banner nothing is hidden, so every cell is read in full.
    const Rect hidden_area = banner_shown ? banner_area() : Rect{};
    if (!banner_shown) {
        // With no banner shown, the board area the banner would cover must match the screenshot
        // span for span.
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
            // A cell whose sample point lies under the banner is counted as hidden and left
            // unread. A cell that is only partly covered is still read, with its covered pixels
            // skipped by cell_shows.
            if (hidden_area.contains(layout::sample_point(column, row))) {
                ++hidden;
                continue;
            }
            const Point at = layout::cell_top_left(column, row);
            // Each cell has its own list of looks, at index column * 8 + row, and the first look
            // whose disc pixels match is taken.
            for (const auto& look : looks.cells[std::size_t(column * 8 + row)])
                if (cell_shows(picture, at, looks.disc_pixels, looks.cell_insides[look.inside], hidden_area)) {
                    cell = look.cell;
                    break;
                }
            // A cell that no look matched is still '?' and is collected for the message.
            if (cell == '?')
                unclear.push_back(square(column, row));
        }
    }
    if (!unclear.empty())
        problems.push_back((unclear.size() == 1 ? "cell " : "cells ") + list_of(unclear) +
                           (unclear.size() == 1 ? " shows" : " show") + " neither a disc nor an empty cell");

    reading.black_count = read_count(picture, layout::black_count_area, looks);
    reading.white_count = read_count(picture, layout::white_count_area, looks);
    // Disc totals are checked against the counts only when every cell in sight was read.
    check_counts(reading, hidden, unclear.empty(), problems);

    if (banner_shown && reading.banner != "?" && reading.black_count && reading.white_count) {
        // Only the counts are set on `drawn`; result_text gives the banner text those counts call
        // for.
        BoardState drawn;
        drawn.black_count = *reading.black_count;
        drawn.white_count = *reading.white_count;
        if (result_text(drawn) != reading.banner)
            problems.push_back("the banner says " + reading.banner + " but the counts say " +
                               std::to_string(drawn.black_count) + " black and " + std::to_string(drawn.white_count) +
                               " white");
    }

    read_turn(picture, looks, reading, problems);

    // Problems found anywhere above make the reading inconsistent, but the values that were read
    // are kept alongside the detail.
    reading.verdict = problems.empty() ? Verdict::exact : Verdict::inconsistent;
    for (const std::string& problem : problems)
        reading.detail += (reading.detail.empty() ? "" : "; ") + problem;
    return reading;
}

} // namespace boardmime
