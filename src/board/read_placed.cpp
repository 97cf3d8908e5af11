#include "board/read_placed.h"

#include "board/layout.h"
#include "picture/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace boardmime {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// What one picture of the window is compared on: its place and the window's own size.
struct Placed {
    const Picture& picture;
    WindowPlace place;
    Size whole;
};

// Squared differences, kept apart so that several areas make one difference.
struct Squares {
    double total = 0;
    long count = 0;
    // With `trimmed`, each pixel's square is kept, and the root mean leaves out the largest
    // eighth: a mouse pointer over a cell covers less than that of it.
    bool trimmed = false;
    std::vector<double> each;

    void add(double square)
    {
        total += square;
        ++count;
        if (trimmed)
            each.push_back(square);
    }
    double root_mean()
    {
        if (count == 0)
            return 0;
        if (!trimmed)
            return std::sqrt(total / double(3 * count));
        const std::size_t kept = each.size() - each.size() / 8;
        std::nth_element(each.begin(), each.begin() + std::ptrdiff_t(kept), each.end());
        double sum = 0;
        for (std::size_t i = 0; i < kept; ++i)
            sum += each[i];
        return std::sqrt(sum / double(3 * kept));
    }
};

// Adds the differences between the picture and the stretch of `piece` (the window's pixels at
// `piece_at`) over every stretched pixel that mixes only the piece's pixels and none of `left_out`.
void add_piece(const Placed& placed, const Picture& piece, Point piece_at, Rect left_out, Squares& squares)
{
    const Size size = placed.place.size;
    const TargetSpan columns = target_span(placed.whole.width, size.width, piece_at.x, piece_at.x + piece.width());
    const TargetSpan rows = target_span(placed.whole.height, size.height, piece_at.y, piece_at.y + piece.height());
    // The stretched pixels that mix a left-out pixel, widened by one for the mix.
    TargetSpan out_columns{}, out_rows{};
    if (!left_out.empty()) {
        out_columns = target_span(placed.whole.width, size.width, left_out.left - 1, left_out.right + 1);
        out_rows = target_span(placed.whole.height, size.height, left_out.top - 1, left_out.bottom + 1);
        out_columns.first = std::max(0, out_columns.first - 1);
        out_rows.first = std::max(0, out_rows.first - 1);
        out_columns.last += 1;
        out_rows.last += 1;
    }
    for (int y = rows.first; y < rows.last; ++y) {
        const bool row_out = y >= out_rows.first && y < out_rows.last;
        for (int x = columns.first; x < columns.last; ++x) {
            if (row_out && x >= out_columns.first && x < out_columns.last)
                continue;
            const Colour want = scaled_piece_pixel(piece, piece_at, placed.whole, size, x, y);
            const Colour have = placed.picture.pixel(placed.place.at.x + x, placed.place.at.y + y);
            const double red = want.red() - have.red(), green = want.green() - have.green(),
                         blue = want.blue() - have.blue();
            squares.add(red * red + green * green + blue * blue);
        }
    }
}

// The smallest rectangle of a patch's area outside which all the patches are alike.
Rect differing_box(const std::vector<Patch>& patches)
{
    const Patch& first = patches.front();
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

// The patch's pixels in `box` (its whole area when none is given) as a picture.
Picture piece_of(const Patch& patch, std::optional<Rect> box = std::nullopt)
{
    const Rect area = box.value_or(Rect{0, 0, patch.width, patch.height});
    Picture piece(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y)
        std::copy_n(patch.pixels.begin() + std::ptrdiff_t(area.top + y) * patch.width + area.left, area.width(),
                    piece.row(y).begin());
    return piece;
}

// The nearest of the meanings a sign can have, and how near the next one is.
template <typename Meaning>
struct Choice {
    Meaning meaning{};
    double nearest = infinity;
    double next = infinity;
};

template <typename Meaning>
void consider(Choice<Meaning>& choice, std::map<Meaning, double>& by_meaning, const Meaning& meaning, double difference)
{
    auto [it, added] = by_meaning.emplace(meaning, difference);
    if (!added)
        it->second = std::min(it->second, difference);
    choice.nearest = infinity;
    choice.next = infinity;
    for (const auto& [m, d] : by_meaning) {
        if (d < choice.nearest) {
            choice.next = choice.nearest;
            choice.nearest = d;
            choice.meaning = m;
        } else if (d < choice.next) {
            choice.next = d;
        }
    }
}

enum class Confidence { clear, small_margin, unclear };

struct Judge {
    double place_difference;
    Tolerance tolerance;

    template <typename Meaning>
    Confidence operator()(const Choice<Meaning>& choice) const
    {
        if (choice.nearest > tolerance.times_place * place_difference + tolerance.allowance)
            return Confidence::unclear;
        if (choice.next == infinity || choice.nearest == 0)
            return choice.next > 0 ? Confidence::clear : Confidence::unclear;
        const double ratio = choice.next / choice.nearest;
        if (ratio < tolerance.least_ratio)
            return Confidence::unclear;
        return ratio < tolerance.warn_ratio ? Confidence::small_margin : Confidence::clear;
    }
};

std::string margin_text(double nearest, double next)
{
    char text[64];
    std::snprintf(text, sizeof text, " (next look %.1f times as far)", nearest == 0 ? 0.0 : next / nearest);
    return text;
}

} // namespace

WindowReading read_placed_window(const Picture& picture, const WindowLooks& looks, const FoundWindow& found)
{
    const Placed placed{picture, found.place, {looks.screenshot.width(), looks.screenshot.height()}};
    const Judge judge{found.difference, Tolerance{}};
    WindowReading reading;
    std::vector<std::string> problems;
    std::vector<std::string> warnings;

    // The banner: one of its texts when that is clearly nearest and near enough, none otherwise.
    Choice<std::string> banner;
    std::map<std::string, double> banner_meanings;
    const Rect banner_place = banner_area();
    for (const auto& look : looks.banners) {
        Squares squares;
        add_piece(placed, piece_of(look.pixels), {banner_place.left, banner_place.top}, {}, squares);
        consider(banner, banner_meanings, look.text, squares.root_mean());
    }
    const Confidence banner_confidence = judge(banner);
    reading.banner = banner_confidence == Confidence::unclear ? "-" : banner.meaning;
    if (banner_confidence == Confidence::small_margin)
        warnings.push_back("the banner" + margin_text(banner.nearest, banner.next));
    const Rect hidden_area = reading.banner != "-" ? banner_place : Rect{};

    int hidden = 0;
    std::vector<std::string> unclear;
    for (int column = 0; column < layout::board_cells; ++column)
        for (int row = 0; row < layout::board_cells; ++row) {
            char& cell = reading.cells[std::size_t(column)][std::size_t(row)];
            if (hidden_area.contains(layout::sample_point(column, row))) {
                ++hidden;
                continue;
            }
            const Rect area = cell_area(column, row);
            const Picture around = cut(looks.screenshot, area);
            Choice<char> choice;
            std::map<char, double> meanings;
            for (const auto& look : looks.cells[std::size_t(column * 8 + row)]) {
                Picture piece = around;
                const Colour* inside = looks.cell_insides[look.inside].data();
                for (const Span& run : looks.disc_pixels)
                    for (int x = run.left; x < run.right; ++x)
                        piece.row(run.y)[std::size_t(x)] = *inside++;
                Squares squares;
                squares.trimmed = true;
                add_piece(placed, piece, {area.left, area.top}, hidden_area, squares);
                consider(choice, meanings, look.cell, squares.root_mean());
            }
            const Confidence confidence = judge(choice);
            if (confidence == Confidence::unclear) {
                unclear.push_back(square(column, row));
                continue;
            }
            cell = choice.meaning;
            if (confidence == Confidence::small_margin)
                warnings.push_back("cell " + square(column, row) + margin_text(choice.nearest, choice.next));
        }
    if (!unclear.empty())
        problems.push_back((unclear.size() == 1 ? "cell " : "cells ") + list_of(unclear) +
                           (unclear.size() == 1 ? " shows" : " show") + " neither a disc nor an empty cell");

    // The numbers differ only where their digits are drawn: the blank panel around would add only
    // the picture's noise to every look alike, narrowing the margins.
    const Rect digits = differing_box(looks.counts);
    const auto read_count = [&](Rect area, const char* name) -> std::optional<int> {
        Choice<int> choice;
        std::map<int, double> meanings;
        for (std::size_t number = 0; number < looks.counts.size(); ++number) {
            Squares squares;
            add_piece(placed, piece_of(looks.counts[number], digits), {area.left + digits.left, area.top + digits.top}, {},
                      squares);
            consider(choice, meanings, int(number), squares.root_mean());
        }
        const Confidence confidence = judge(choice);
        if (confidence == Confidence::unclear)
            return std::nullopt;
        if (confidence == Confidence::small_margin)
            warnings.push_back(std::string("the ") + name + " count" + margin_text(choice.nearest, choice.next));
        return choice.meaning;
    };
    reading.black_count = read_count(layout::black_count_area, "black");
    reading.white_count = read_count(layout::white_count_area, "white");
    check_signs(reading, hidden, unclear.empty(), problems);

    // The three turn indicators, each read alone; they must agree.
    const auto areas = turn_indicator_areas();
    std::optional<Turn> side;
    bool agree = true;
    for (std::size_t indicator = 0; indicator < areas.size(); ++indicator) {
        Choice<Turn> choice;
        std::map<Turn, double> meanings;
        for (const auto& look : looks.turn_indicators[indicator]) {
            Squares squares;
            for (std::size_t i = 0; i < areas[indicator].size(); ++i)
                add_piece(placed, piece_of(look.areas[i]), {areas[indicator][i].left, areas[indicator][i].top}, {},
                          squares);
            consider(choice, meanings, look.side, squares.root_mean());
        }
        const Confidence confidence = judge(choice);
        if (confidence == Confidence::unclear || (side && *side != choice.meaning)) {
            agree = false;
            continue;
        }
        side = choice.meaning;
        if (confidence == Confidence::small_margin)
            warnings.push_back("a turn indicator" + margin_text(choice.nearest, choice.next));
    }
    if (agree && side)
        reading.side = side;
    else
        problems.push_back("the turn indicators disagree or show neither side");

    if (!problems.empty()) {
        reading.verdict = Verdict::inconsistent;
        for (const std::string& problem : problems)
            reading.detail += (reading.detail.empty() ? "" : "; ") + problem;
        return reading;
    }
    reading.verdict = warnings.empty() ? Verdict::exact : Verdict::warned;
    if (!warnings.empty())
        reading.detail = "read with a small margin: " + list_of(warnings);
    return reading;
}

} // namespace boardmime
