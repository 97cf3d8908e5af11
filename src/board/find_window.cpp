#include "board/find_window.h"

#include "board/layout.h"
#include "picture/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace boardmime {

namespace {

// The board's black frame, outside the cells, in the window's own pixels.
constexpr int frame_width = 4;
constexpr int frame_left = layout::board_origin.x - frame_width;
constexpr int frame_top = layout::board_origin.y - frame_width;
constexpr int frame_side = layout::cell_pitch * layout::board_cells + 2 * frame_width;

bool dark(Colour c) { return c.red() <= 60 && c.green() <= 60 && c.blue() <= 60; }

// A row's run of dark pixels as long as the frame at some stretch: where the frame's top edge (or
// a grid line between its sides) may be.
struct Run {
    int y = 0;
    int left = 0;
    int length = 0;
};

std::vector<Run> frame_runs(const Picture& picture)
{
    const int shortest = int(std::floor(frame_side * smallest_stretch)) - 4;
    const int longest = int(std::ceil(frame_side * largest_stretch)) + 4;
    // JPEG's ringing lightens a pixel here and there along a black line.
    constexpr int largest_gap = 2;
    std::vector<Run> found;
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto row = picture.row(y);
        int x = 0;
        while (x < width) {
            while (x < width && !dark(row[std::size_t(x)]))
                ++x;
            const int start = x;
            int end = x;
            while (x < width) {
                if (dark(row[std::size_t(x)])) {
                    end = ++x;
                    continue;
                }
                int gap = 0;
                while (x < width && gap <= largest_gap && !dark(row[std::size_t(x)]))
                    ++x, ++gap;
                if (gap > largest_gap || x == width)
                    break;
            }
            const int length = end - start;
            if (length < shortest || length > longest)
                continue;
            // Only the topmost of the rows whose runs start and end alike: the frame's top edge,
            // not the rest of its thickness or the grid lines below it.
            const bool below_another = std::ranges::any_of(found, [&](const Run& other) {
                return std::abs(other.left - start) <= 3 && std::abs(other.length - length) <= 6;
            });
            if (!below_another)
                found.push_back({y, start, length});
        }
    }
    return found;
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

} // namespace

std::optional<double> place_difference(const Picture& picture, const WindowLooks& looks, WindowPlace place,
                                       std::size_t step)
{
    const Rect bounds = Rect::from_size(place.at.x, place.at.y, place.size.width, place.size.height);
    if (bounds.intersected(picture.bounds()) != bounds)
        return std::nullopt;
    const Picture& screenshot = looks.screenshot;
    long total = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < looks.anchors.size(); i += step) {
        const Point anchor = looks.anchors[i];
        // The stretched pixel whose centre lies nearest the anchor's.
        const int x = std::min(place.size.width - 1, (2 * anchor.x + 1) * place.size.width / (2 * screenshot.width()));
        const int y =
            std::min(place.size.height - 1, (2 * anchor.y + 1) * place.size.height / (2 * screenshot.height()));
        const Colour want = scaled_pixel(screenshot, place.size, x, y);
        const Colour have = picture.pixel(place.at.x + x, place.at.y + y);
        const int red = want.red() - have.red(), green = want.green() - have.green(), blue = want.blue() - have.blue();
        total += red * red + green * green + blue * blue;
        ++count;
    }
    return count == 0 ? 0.0 : std::sqrt(double(total) / double(3 * count));
}

std::optional<FoundWindow> find_window(const Picture& picture, const WindowLooks& looks, double most_difference)
{
    const Size window{looks.screenshot.width(), looks.screenshot.height()};
    const int narrowest = int(std::lround(window.width * smallest_stretch));
    const int widest = int(std::lround(window.width * largest_stretch));
    constexpr std::size_t coarse_step = 32;
    constexpr int reach = 2;

    struct Candidate {
        WindowPlace place;
        double difference;
    };
    std::vector<Candidate> candidates;
    for (const Run& run : frame_runs(picture)) {
        // A stretch blurs the frame's ends and JPEG lightens them, so the run may be a few pixels
        // short of the frame, seldom longer.
        const double stretch = double(run.length) / frame_side;
        const int guess = int(std::lround(window.width * stretch));
        for (int width = std::max(narrowest, guess - 6); width <= std::min(widest, guess + 14); ++width)
            for (const Size size : sizes_with_width(window, width)) {
                const int x0 = run.left - int(std::lround(double(frame_left) * size.width / window.width));
                const int y0 = run.y - int(std::lround(double(frame_top) * size.height / window.height));
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const WindowPlace place{{x0 + dx, y0 + dy}, size};
                        if (const auto difference = place_difference(picture, looks, place, coarse_step))
                            candidates.push_back({place, *difference});
                    }
            }
    }
    if (candidates.empty())
        return std::nullopt;
    // The few best on a coarse comparison, then the best of them on every anchor.
    const std::size_t kept = std::min<std::size_t>(12, candidates.size());
    std::partial_sort(candidates.begin(), candidates.begin() + std::ptrdiff_t(kept), candidates.end(),
                      [](const Candidate& a, const Candidate& b) { return a.difference < b.difference; });
    std::optional<FoundWindow> best;
    for (std::size_t i = 0; i < kept; ++i) {
        const double difference = *place_difference(picture, looks, candidates[i].place);
        if (!best || difference < best->difference)
            best = FoundWindow{candidates[i].place, difference};
    }
    if (best->difference > most_difference)
        return std::nullopt;
    return best;
}

} // namespace boardmime
