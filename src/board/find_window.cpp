#include "board/find_window.h"

#include "board/layout.h"
#include "picture/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace boardmime {

namespace {

// The board's black frame, outside the cells, in the window's own pixels: its top-left pixel.
constexpr int frame_width = 4;
constexpr int frame_left = layout::board_origin.x - frame_width;
constexpr int frame_top = layout::board_origin.y - frame_width;

// JPEG's ringing lightens a pixel here and there along a black line.
constexpr int largest_gap = 2;
// The rows of the frame's top edge whose dark runs give its ends: it is four rows thick.
constexpr int edge_rows = 3;

// Every channel at most 60: a byte's low seven bits plus 67 carry into its top bit from 61 on.
bool dark(Colour c) { return ((((c.value & 0x7F7F7Fu) + 0x434343u) | c.value) & 0x808080u) == 0; }

struct Run {
    int left = 0;
    int right = 0; // one past the last dark pixel
};

// The dark run through `x` of a row whose pixel x is dark, bridging gaps of up to `largest_gap`
// pixels; the search stops once the run is longer than `longest`, which is then exceeded.
Run run_through(std::span<const Colour> row, int x, int longest)
{
    const int width = int(row.size());
    const auto dark_at = [&](int i) { return dark(row[std::size_t(i)]); };
    Run run{x, x + 1};
    for (int i = x - 1; i >= 0 && run.left - i <= largest_gap + 1 && run.right - i <= longest + 1; --i)
        if (dark_at(i))
            run.left = i;
    for (int i = x + 1; i < width && i - run.right < largest_gap + 1 && i - run.left <= longest + 1; ++i)
        if (dark_at(i))
            run.right = i + 1;
    return run;
}

// A row's run of dark pixels as long as the frame's top edge at some stretch, with the first row
// of those below it that start and end alike (the rest of the frame's thickness, the grid lines
// and the frame's bottom edge at the board's size).
struct FrameRun {
    int y = 0;
    int left = 0;
    int length = 0;
};

// Every third row is looked at (the frame's edge is at least four rows thick, one of them perhaps
// lightened by JPEG), and only on every `stride`th pixel: a run as long as the frame's top edge
// holds at least two of them, and only where one is dark is the row followed pixel by pixel.
// Past a run too long for the frame (a dark taskbar, a dark desktop) the samples are skipped while
// they stay dark, so that a dark picture costs no more than a light one. A run found is then
// followed up the rows it continues on, to its first.
std::vector<FrameRun> frame_runs(const Picture& picture, int shortest, int longest)
{
    constexpr int row_step = 3;
    const int stride = std::max(1, shortest / 2);
    std::vector<FrameRun> found;
    const int width = picture.width();
    const auto alike = [](const FrameRun& a, const FrameRun& b) {
        return std::abs(a.left - b.left) <= 3 && std::abs(a.length - b.length) <= 6;
    };
    for (int y = 0; y < picture.height(); y += row_step) {
        const auto row = picture.row(y);
        int covered = 0;
        bool too_long = false;
        for (int x = stride / 2; x < width; x += stride) {
            const bool here = dark(row[std::size_t(x)]);
            too_long = too_long && here;
            if (x < covered || !here || too_long)
                continue;
            const Run run = run_through(row, x, longest);
            covered = run.right + largest_gap + 1;
            const int length = run.right - run.left;
            too_long = length > longest;
            if (length < shortest || too_long)
                continue;
            FrameRun first{y, run.left, length};
            for (int above = y - 1; above > y - row_step && above >= 0; --above) {
                const auto up = picture.row(above);
                if (!dark(up[std::size_t(x)]))
                    break;
                const Run there = run_through(up, x, longest);
                const FrameRun candidate{above, there.left, there.right - there.left};
                if (!alike(candidate, first))
                    break;
                first = candidate;
            }
            // JPEG lightens an end of one row or another: the edge's first rows together give
            // its ends.
            Run ends{first.left, first.left + first.length};
            for (int below = first.y + 1; below < first.y + edge_rows && below < picture.height(); ++below) {
                const auto down = picture.row(below);
                if (!dark(down[std::size_t(x)]))
                    continue;
                const Run there = run_through(down, x, longest);
                if (std::abs(there.left - ends.left) <= 3 && std::abs(there.right - ends.right) <= 6)
                    ends = {std::min(ends.left, there.left), std::max(ends.right, there.right)};
            }
            first.left = ends.left;
            first.length = ends.right - ends.left;
            if (std::ranges::none_of(found, [&](const FrameRun& other) { return alike(other, first); }))
                found.push_back(first);
        }
    }
    return found;
}

// The dark run along column x from row y down, bridging the same gaps; its length.
int run_down(const Picture& picture, int x, int y, int longest)
{
    int bottom = y + 1;
    for (int i = y + 1; i < picture.height() && i - bottom < largest_gap + 1 && i - y <= longest + 1; ++i)
        if (dark(picture.pixel(x, i)))
            bottom = i + 1;
    return bottom - y;
}

// The sizes a stretch of the window can have with the given width: the height rounded from any
// factor that rounds to that width.
std::vector<Size> sizes_with_width(Size window, int width)
{
    std::vector<Size> sizes;
    for (double edge : {-0.499, 0.0, 0.499}) {
        const double factor = (width + edge) / window.width;
        const Size size{width, int(std::lround(window.height * factor))};
        if (std::ranges::find(sizes, size) == sizes.end())
            sizes.push_back(size);
    }
    return sizes;
}

// The stretched pixel whose centre lies nearest the anchor's.
Point stretched_anchor(Point anchor, Size window, Size size)
{
    return {std::min(size.width - 1, (2 * anchor.x + 1) * size.width / (2 * window.width)),
            std::min(size.height - 1, (2 * anchor.y + 1) * size.height / (2 * window.height))};
}

// Some anchors of a size with the screenshot's colours there, stretched: computed once for the
// places of that size that are tried.
struct SizedAnchors {
    Size size;
    std::vector<Point> at;
    std::vector<Colour> want;
};

SizedAnchors sized_anchors(const WindowLooks& looks, Size size, std::size_t step)
{
    const Size window{looks.screenshot.width(), looks.screenshot.height()};
    SizedAnchors sized{size, {}, {}};
    for (std::size_t i = step / 2; i < looks.anchors.size(); i += step) {
        const Point at = stretched_anchor(looks.anchors[i], window, size);
        sized.at.push_back(at);
        sized.want.push_back(scaled_pixel(looks.screenshot, size, at.x, at.y));
    }
    return sized;
}

// Without the worst sixteenth of the anchors: a mouse pointer covers a few anchors wholly, and on
// the few anchors of the first comparison one alone weighed more than a place a pixel off, whose
// edges differ at many.
double difference_at(const Picture& picture, const SizedAnchors& anchors, Point at)
{
    std::vector<int> squares(anchors.at.size());
    for (std::size_t i = 0; i < anchors.at.size(); ++i) {
        const Colour want = anchors.want[i];
        const Colour have = picture.pixel(at.x + anchors.at[i].x, at.y + anchors.at[i].y);
        const int red = want.red() - have.red(), green = want.green() - have.green(), blue = want.blue() - have.blue();
        squares[i] = red * red + green * green + blue * blue;
    }
    const std::size_t kept = squares.size() - squares.size() / 16;
    if (kept == 0)
        return 0.0;
    std::nth_element(squares.begin(), squares.begin() + std::ptrdiff_t(kept - 1), squares.end());
    long total = 0;
    for (std::size_t i = 0; i < kept; ++i)
        total += squares[i];
    return std::sqrt(double(total) / double(3 * kept));
}

bool inside(const Picture& picture, WindowPlace place)
{
    const Rect bounds = Rect::from_size(place.at.x, place.at.y, place.size.width, place.size.height);
    return bounds.intersected(picture.bounds()) == bounds;
}

} // namespace

std::optional<double> place_difference(const Picture& picture, const WindowLooks& looks, WindowPlace place,
                                       std::size_t step)
{
    if (!inside(picture, place))
        return std::nullopt;
    return difference_at(picture, sized_anchors(looks, place.size, step), place.at);
}

std::optional<FoundWindow> find_window(const Picture& picture, const WindowLooks& looks, double most_difference)
{
    const Picture& screenshot = looks.screenshot;
    const Size window{screenshot.width(), screenshot.height()};
    if (picture.width() < window.width || picture.height() < window.height ||
        screenshot.width() <= frame_left + frame_width || screenshot.height() <= frame_top + frame_width)
        return std::nullopt;
    // The frame's top edge and its left side as the same search measures them on the screenshot:
    // a stretch makes both that many times longer, give or take a pixel at either end.
    Run top_edge = run_through(screenshot.row(frame_top), frame_left + 1, screenshot.width());
    for (int y = frame_top + 1; y < frame_top + edge_rows; ++y) {
        const Run row = run_through(screenshot.row(y), frame_left + 1, screenshot.width());
        top_edge = {std::min(top_edge.left, row.left), std::max(top_edge.right, row.right)};
    }
    const int side_length = run_down(screenshot, frame_left + 1, frame_top, screenshot.height());
    const int edge_length = top_edge.right - top_edge.left;
    // JPEG may shorten the edge by a few pixels, the stretch's mixing lengthen it by one or two.
    const int shortest = int(std::floor(edge_length * smallest_stretch)) - 8;
    const int longest = int(std::ceil(edge_length * largest_stretch)) + 8;
    const int narrowest = int(std::lround(window.width * smallest_stretch));
    const int widest = std::min(picture.width(), int(std::lround(window.width * largest_stretch)));

    // Few anchors for every place tried, more for the nearest of them, more again for the choice.
    const auto anchor_step = [&](std::size_t count) { return std::max<std::size_t>(1, looks.anchors.size() / count); };
    constexpr std::size_t coarse_anchors = 48;
    constexpr std::pair<std::size_t, std::size_t> refinements[] = {{8, 128}, {3, 256}};
    struct Candidate {
        WindowPlace place;
        double difference;
    };
    std::vector<Candidate> candidates;
    for (const FrameRun& run : frame_runs(picture, shortest, longest)) {
        // The stretches the edge's length gives: a stretch mixes its ends with the colours
        // beside them, which shortens it by up to two pixels, and JPEG moves each end by a few.
        // Its left side, as long as it at the window's size, tells the frame from the other
        // long dark lines of a picture (the window's bottom border, a taskbar's edge); the side's
        // own length is no measure (JPEG darkens the dark blue under the frame into it).
        const double across = double(run.length) / edge_length;
        const int side_x = run.left + std::max(1, int(std::lround(2 * across)) - 1);
        const int side = run_down(picture, side_x, run.y, int(std::ceil(side_length * largest_stretch)) + 4);
        if (side < run.length / 8)
            continue;
        const double low = (run.length - 2.0) / edge_length;
        const double high = (run.length + 4.0) / edge_length;
        const int first = std::max(narrowest, int(std::floor(window.width * low)));

        const int last = std::min(widest, int(std::ceil(window.width * high)));
        for (int width = first; width <= last; ++width)
            for (const Size size : sizes_with_width(window, width)) {
                if (size.height > picture.height())
                    continue;
                const SizedAnchors anchors = sized_anchors(looks, size, anchor_step(coarse_anchors));
                const int x0 = run.left - int(std::lround(double(top_edge.left) * size.width / window.width));
                const int y0 = run.y - int(std::lround(double(frame_top) * size.height / window.height));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const WindowPlace place{{x0 + dx, y0 + dy}, size};
                        if (inside(picture, place))
                            candidates.push_back({place, difference_at(picture, anchors, place.at)});
                    }
            }
    }
    if (candidates.empty())
        return std::nullopt;
    // The nearest places on few anchors compared again on more, the nearest of those on more
    // again: JPEG's noise on a few anchors can put a place a pixel off ahead of the right one, but
    // not far ahead.
    for (const auto& [kept, step] : refinements) {
        const auto nearer = [](const Candidate& a, const Candidate& b) { return a.difference < b.difference; };
        const std::size_t best_few = std::min(kept, candidates.size());
        std::partial_sort(candidates.begin(), candidates.begin() + std::ptrdiff_t(best_few), candidates.end(), nearer);
        candidates.resize(best_few);
        std::vector<SizedAnchors> sized;
        for (Candidate& candidate : candidates) {
            auto known = std::ranges::find(sized, candidate.place.size, &SizedAnchors::size);
            if (known == sized.end())
                known = sized.insert(sized.end(), sized_anchors(looks, candidate.place.size, anchor_step(step)));
            candidate.difference = difference_at(picture, *known, candidate.place.at);
        }
    }
    const Candidate& best = *std::ranges::min_element(candidates, {}, &Candidate::difference);
    if (best.difference > most_difference)
        return std::nullopt;
    return FoundWindow{best.place, best.difference};
}

} // namespace boardmime
