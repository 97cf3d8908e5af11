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

// The signs are compared on one pixel of every few of the window's, stretched: a cell's disc or
// emptiness shows all over it, a text or an indicator's look over strokes a few pixels apart.
constexpr int cell_spacing = 4;
constexpr int cell_glance_spacing = 8;
constexpr int sign_spacing = 4;
// A count is compared whole with the numbers nearest it on a lattice of every second pixel: this
// many, and any other as near as the last of them.
constexpr int count_spacing = 2;
constexpr std::size_t counts_compared_whole = 4;

// The window's place in the picture and its stretch there: where each stretched column and row
// takes its pixels, computed once for all the comparisons.
struct Stretch {
    const Picture& picture;
    WindowPlace place;
    Size whole;
    std::vector<StretchTap> columns;
    std::vector<StretchTap> rows;

    Stretch(const Picture& picture, WindowPlace place, Size whole)
        : picture(picture), place(place), whole(whole), columns(stretch_taps(whole.width, place.size.width)),
          rows(stretch_taps(whole.height, place.size.height))
    {
    }

    // Every how many stretched pixels, across and down, a comparison takes one so as to take one
    // every `pixels` pixels of the window: as many pixels at every stretch.
    Point step(int pixels) const
    {
        return {std::max(1, int(std::lround(double(pixels) * place.size.width / whole.width))),
                std::max(1, int(std::lround(double(pixels) * place.size.height / whole.height)))};
    }
};

// A stretched pixel to compare: the picture's colour there and where a look's is mixed from.
struct Sample {
    Colour have;
    StretchTap column;
    StretchTap row;
};

// The stretched pixels, every `step`th across and down, that mix only pixels of `area` (in the
// window's pixels) and none of `left_out`.
std::vector<Sample> samples_of(const Stretch& stretch, Rect area, Rect left_out, Point step)
{
    const Size size = stretch.place.size;
    const TargetSpan columns = target_span(stretch.whole.width, size.width, area.left, area.right);
    const TargetSpan rows = target_span(stretch.whole.height, size.height, area.top, area.bottom);
    // The stretched pixels that mix a left-out pixel, widened by one for the mix.
    TargetSpan out_columns{}, out_rows{};
    if (!left_out.empty()) {
        out_columns = target_span(stretch.whole.width, size.width, left_out.left - 1, left_out.right + 1);
        out_rows = target_span(stretch.whole.height, size.height, left_out.top - 1, left_out.bottom + 1);
        out_columns.first = std::max(0, out_columns.first - 1);
        out_rows.first = std::max(0, out_rows.first - 1);
        out_columns.last += 1;
        out_rows.last += 1;
    }
    std::vector<Sample> samples;
    // The lattice centred in the area, so that its edges are sampled alike.
    for (int y = rows.first + (rows.last - rows.first - 1) % step.y / 2; y < rows.last; y += step.y) {
        const bool row_out = y >= out_rows.first && y < out_rows.last;
        const Colour* have = stretch.picture.row(stretch.place.at.y + y).data() + stretch.place.at.x;
        for (int x = columns.first + (columns.last - columns.first - 1) % step.x / 2; x < columns.last; x += step.x) {
            if (row_out && x >= out_columns.first && x < out_columns.last)
                continue;
            samples.push_back({have[x], stretch.columns[std::size_t(x)], stretch.rows[std::size_t(y)]});
        }
    }
    return samples;
}

inline int square_difference(const Sample& sample, Colour want)
{
    const int red = want.red() - sample.have.red(), green = want.green() - sample.have.green(),
              blue = want.blue() - sample.have.blue();
    return red * red + green * green + blue * blue;
}

// The root mean square difference of a channel from the squares of the samples' differences,
// leaving out their largest eighth: a mouse pointer over a cell covers less than that of it.
double trimmed_root_mean(std::vector<int>& squares)
{
    if (squares.empty())
        return 0;
    const std::size_t kept = squares.size() - squares.size() / 8;
    std::nth_element(squares.begin(), squares.begin() + std::ptrdiff_t(kept), squares.end());
    long sum = 0;
    for (std::size_t i = 0; i < kept; ++i)
        sum += squares[i];
    return std::sqrt(double(sum) / double(3 * kept));
}

// The root mean square difference of a channel between the samples and a look, whose colour at
// the window's pixel (x, y) is `look(x, y)`.
template <typename Look> double difference(const std::vector<Sample>& samples, const Look& look)
{
    if (samples.empty())
        return 0;
    long total = 0;
    for (const Sample& sample : samples) {
        const StretchTap column = sample.column, row = sample.row;
        total += square_difference(sample, mix_taps(look(column.before, row.before), look(column.after, row.before),
                                                    look(column.before, row.after), look(column.after, row.after),
                                                    column, row));
    }
    return std::sqrt(double(total) / double(3 * samples.size()));
}

// A look that is a patch of the window's pixels with its top-left at `at`.
auto patch_look(const Patch& patch, Point at)
{
    return [&patch, at](int x, int y) {
        return patch.pixels[std::size_t(y - at.y) * std::size_t(patch.width) + std::size_t(x - at.x)];
    };
}

// The nearest of the meanings a sign can have, and how near the next one is.
template <typename Meaning> struct Choice {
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

    template <typename Meaning> Confidence operator()(const Choice<Meaning>& choice) const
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

    // Clear by twice what clear asks: half as far as near enough, the next twice as far again.
    template <typename Meaning> bool beyond_doubt(const Choice<Meaning>& choice) const
    {
        if (choice.nearest > (tolerance.times_place * place_difference + tolerance.allowance) / 2)
            return false;
        if (choice.nearest == 0)
            return choice.next > 0;
        return choice.next / choice.nearest >= 2 * tolerance.warn_ratio;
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
    const Picture& screenshot = looks.screenshot;
    const Stretch stretch(picture, found.place, {screenshot.width(), screenshot.height()});
    const Judge judge{found.difference, Tolerance{}};
    WindowReading reading;
    std::vector<std::string> problems;
    std::vector<std::string> warnings;
    std::vector<int> squares;
    std::vector<int> corners;
    std::vector<Colour> around;
    std::vector<int> shared;
    std::vector<std::ptrdiff_t> varying;

    // The banner: one of its texts when that is clearly nearest and near enough, none otherwise.
    Choice<std::string> banner;
    std::map<std::string, double> banner_meanings;
    const Rect banner_place = banner_area();
    const std::vector<Sample> banner_samples = samples_of(stretch, banner_place, {}, stretch.step(sign_spacing));
    for (const auto& look : looks.banners)
        consider(banner, banner_meanings, look.text,
                 difference(banner_samples, patch_look(look.pixels, {banner_place.left, banner_place.top})));
    const Confidence banner_confidence = judge(banner);
    reading.banner = banner_confidence == Confidence::unclear ? "-" : banner.meaning;
    if (banner_confidence == Confidence::small_margin)
        warnings.push_back("the banner" + margin_text(banner.nearest, banner.next));
    const Rect hidden_area = reading.banner != "-" ? banner_place : Rect{};

    // Where each disc pixel of a cell is in a look's inside, -1 where the board shows through.
    const Rect cell_box = cell_area(0, 0);
    std::vector<int> inside_index(std::size_t(cell_box.width()) * std::size_t(cell_box.height()), -1);
    int next_index = 0;
    for (const Span& run : looks.disc_pixels)
        for (int x = run.left; x < run.right; ++x)
            inside_index[std::size_t(run.y) * std::size_t(cell_box.width()) + std::size_t(x)] = next_index++;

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
            const auto compare = [&](int spacing) {
                const std::vector<Sample> samples = samples_of(stretch, area, hidden_area, stretch.step(spacing));
                // Each sample's four pixels, found once for all the looks: an index into a look's
                // inside, or (from -1 down) into the board's pixels around the disc. A sample of the
                // board's pixels alone is the same for every look, its square found once too.
                corners.clear();
                around.clear();
                shared.clear();
                for (const Sample& sample : samples) {
                    const std::size_t first = corners.size();
                    for (const int y : {sample.row.before, sample.row.after})
                        for (const int x : {sample.column.before, sample.column.after}) {
                            const int i = inside_index[std::size_t(y - area.top) * std::size_t(cell_box.width()) +
                                                       std::size_t(x - area.left)];
                            if (i < 0)
                                around.push_back(screenshot.row(y)[std::size_t(x)]);
                            corners.push_back(i >= 0 ? i : -int(around.size()));
                        }
                    if (std::all_of(corners.begin() + std::ptrdiff_t(first), corners.end(),
                                    [](int c) { return c < 0; })) {
                        const auto pixel = [&](std::size_t k) { return around[std::size_t(-corners[first + k] - 1)]; };
                        shared.push_back(square_difference(
                            sample, mix_taps(pixel(0), pixel(1), pixel(2), pixel(3), sample.column, sample.row)));
                        corners.resize(first);
                    } else {
                        varying.push_back(&sample - samples.data());
                    }
                }
                Choice<char> choice;
                std::map<char, double> meanings;
                for (const auto& look : looks.cells[std::size_t(column * 8 + row)]) {
                    const Colour* inside = looks.cell_insides[look.inside].data();
                    const auto pixel = [&](int corner) {
                        return corner >= 0 ? inside[corner] : around[std::size_t(-corner - 1)];
                    };
                    squares.assign(shared.begin(), shared.end());
                    for (std::size_t k = 0; k < varying.size(); ++k) {
                        const Sample& sample = samples[std::size_t(varying[k])];
                        const int* corner = &corners[4 * k];
                        squares.push_back(
                            square_difference(sample, mix_taps(pixel(corner[0]), pixel(corner[1]), pixel(corner[2]),
                                                               pixel(corner[3]), sample.column, sample.row)));
                    }
                    consider(choice, meanings, look.cell, trimmed_root_mean(squares));
                }
                varying.clear();
                return choice;
            };
            // A glance first: a cell that shows one look far more nearly than any other on a
            // sparse lattice shows it on a denser one too; any doubt is settled on the denser.
            Choice<char> choice = compare(cell_glance_spacing);
            if (!judge.beyond_doubt(choice))
                choice = compare(cell_spacing);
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
    // the picture's noise to every look alike, narrowing the margins. Every number is compared on
    // some of those pixels, the nearest few on all of them, and the reading takes the nearest of
    // those: a digit's strokes are thin enough for a lattice to miss what tells two numbers apart.
    const Rect digits = looks.count_digits;
    const auto read_count = [&](Rect area, const char* name) -> std::optional<int> {
        const Rect place =
            Rect::from_size(area.left + digits.left, area.top + digits.top, digits.width(), digits.height());
        const auto look_of = [&](std::size_t number) {
            const Patch& patch = looks.counts[number];
            return [&patch, area](int x, int y) {
                return patch.pixels[std::size_t(y - area.top) * std::size_t(patch.width) + std::size_t(x - area.left)];
            };
        };
        const std::vector<Sample> some = samples_of(stretch, place, {}, stretch.step(count_spacing));
        std::vector<std::pair<double, std::size_t>> by_difference;
        for (std::size_t number = 0; number < looks.counts.size(); ++number)
            by_difference.emplace_back(difference(some, look_of(number)), number);
        std::sort(by_difference.begin(), by_difference.end());
        std::size_t nearest = std::min(counts_compared_whole, by_difference.size());
        // Numbers the lattice cannot tell apart are all compared whole: the one left out could be
        // the one shown.
        while (nearest < by_difference.size() && by_difference[nearest].first <= by_difference[nearest - 1].first + 1)
            ++nearest;
        const std::vector<Sample> all = samples_of(stretch, place, {}, {1, 1});
        Choice<int> choice;
        std::map<int, double> meanings;
        for (std::size_t i = 0; i < nearest; ++i) {
            const std::size_t number = by_difference[i].second;
            consider(choice, meanings, int(number), difference(all, look_of(number)));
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
        std::vector<std::vector<Sample>> samples;
        for (const Rect area : areas[indicator])
            samples.push_back(samples_of(stretch, area, {}, stretch.step(sign_spacing)));
        Choice<Turn> choice;
        std::map<Turn, double> meanings;
        for (const auto& look : looks.turn_indicators[indicator]) {
            // One difference over all the indicator's areas, each weighed by its samples.
            double sum = 0;
            std::size_t count = 0;
            for (std::size_t i = 0; i < areas[indicator].size(); ++i) {
                const double part = difference(
                    samples[i], patch_look(look.areas[i], {areas[indicator][i].left, areas[indicator][i].top}));
                sum += part * part * double(samples[i].size());
                count += samples[i].size();
            }
            consider(choice, meanings, look.side, count == 0 ? 0.0 : std::sqrt(sum / double(count)));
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
