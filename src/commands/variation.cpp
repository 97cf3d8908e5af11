/*
 * Parses the variation options, chooses each picture's variation and applies it to the drawn
 * window. choose_variation draws a fixed sequence of random numbers from the seed and picture
 * number, then turns the listed choices into a scale, a text dpi, a JPEG quality, a place on the
 * canvas and a pointer spot. show_varied uses that variation to scale the window, paint a desktop
 * around it and draw the pointer. varied_rect maps rectangles through the same variation, so box
 * coordinates match the resulting pixels. canvas_problem checks beforehand that the canvas can
 * hold the window at its largest scale.
 */
#include "commands/variation.h"

#include "assets/pointer.h"
#include "board/layout.h"
#include "commands/option_value.h"
#include "picture/scale.h"

#include <algorithm>
#include <cmath>

namespace boardmime {

namespace {

// SplitMix64: a small generator whose whole state is one number, so that a picture's choices
// follow from the seed and its number with nothing carried from earlier pictures.
class Choices {
public:
    // The seed and number are each mixed before they are combined. Nearby numbers therefore start
    // from unrelated states.
    Choices(std::uint64_t seed, std::uint64_t number) : state_(mix(seed) ^ mix(number + 0x632BE59BD9B4E019u)) {}

    // A whole number from 0 to count - 1. Precondition: 0 < count < 2^32.
    std::uint64_t below(std::uint64_t count) { return (next() >> 32) * count >> 32; }

private:
    static std::uint64_t mix(std::uint64_t z)
    {
        z += 0x9E3779B97F4A7C15u;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    std::uint64_t next()
    {
        state_ += 0x9E3779B97F4A7C15u;
        // The value returned is mixed from the state as it was before this step.
        return mix(state_ - 0x9E3779B97F4A7C15u);
    }

    std::uint64_t state_;
};

Size stretched(Size window, const std::optional<double>& scale)
{
    return scale ? scaled_size(window.width, window.height, *scale) : window;
}

// The desktop behind the window: a wallpaper of two blues, darker towards the bottom.
void paint_wallpaper(Picture& canvas)
{
    for (int y = 0; y < canvas.height(); ++y) {
        // shade runs from 0 on the top row to 255 on the bottom row. A one-row canvas gets shade 0
        // and so only the top colour.
        const int shade = canvas.height() > 1 ? 255 * y / (canvas.height() - 1) : 0;
        // The top row is (58, 110, 165) and the bottom row is (20, 40, 80), with a linear blend
        // between them.
        const Colour colour = Colour::rgb(std::uint8_t(58 - 38 * shade / 255), std::uint8_t(110 - 70 * shade / 255),
                                          std::uint8_t(165 - 85 * shade / 255));
        canvas.fill({0, y, canvas.width(), y + 1}, colour);
    }
}

// A dark taskbar along the bottom with a lighter start button at its left end.
void paint_taskbar(Picture& canvas, double scale)
{
    const int height = taskbar_height(scale);
    const Rect bar{0, canvas.height() - height, canvas.width(), canvas.height()};
    canvas.fill(bar, Colour::rgb(45, 45, 48));
    // At scale 1 the bar is 40 pixels high and the margin is 6. The button then spans x 6 to 120,
    // inset 6 from the top and bottom. The margin never drops below 1 pixel.
    const int margin = std::max(1, int(std::lround(6 * scale)));
    canvas.fill({bar.left + margin, bar.top + margin, bar.left + height * 3, bar.bottom - margin},
                Colour::rgb(120, 120, 126));
}

// The values of a comma-separated list, each parsed whole by `parse`; nothing when any is not a
// value or a value comes twice.
template <typename T, typename Parse>
std::optional<std::vector<T>> list_named(std::string_view text, Parse parse)
{
    std::vector<T> values;
    for (;;) {
        // With no comma, substr takes the rest of the text, and the npos check below ends the loop
        // after this last item.
        const std::size_t comma = text.find(',');
        const std::optional<T> value = parse(text.substr(0, comma));
        // A duplicate fails the whole list. For example, "1.5,2,1.5" gives nothing.
        if (!value || std::ranges::find(values, *value) != values.end())
            return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos)
            return values;
        text.remove_prefix(comma + 1);
    }
}

} // namespace

std::optional<std::vector<double>> scales_named(std::string_view text)
{
    return list_named<double>(text, [](std::string_view item) { return number_named(item, 1.0, 2.0); });
}

std::optional<std::vector<int>> text_dpis_named(std::string_view text)
{
    return list_named<int>(text,
                           [](std::string_view item) { return number_named(item, lowest_text_dpi, highest_text_dpi); });
}

std::optional<std::vector<int>> jpeg_qualities_named(std::string_view text)
{
    return list_named<int>(text, [](std::string_view item) { return number_named(item, 1, 100); });
}

std::optional<Size> canvas_named(std::string_view text)
{
    // The first 'x' splits width from height. For example, "1920x1080" gives 1920 by 1080, each of
    // which must lie in 1 to 16384.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = number_named(text.substr(0, x), 1, 16384);
    const auto height = number_named(text.substr(x + 1), 1, 16384);
    if (!width || !height)
        return std::nullopt;
    return Size{*width, *height};
}

int taskbar_height(double scale) { return int(std::lround(40 * scale)); }

std::optional<std::string> canvas_problem(const VariationChoices& choices, Size window)
{
    if (!choices.canvas)
        return std::nullopt;
    // Starting at 1 means a run without scales is checked at the unscaled window size.
    double largest = 1;
    for (double scale : choices.scales)
        largest = std::max(largest, scale);
    const Size needed = scaled_size(window.width, window.height, largest);
    // The taskbar is sized at the same largest scale. At scale 2, for instance, it adds 80 pixels
    // below the window.
    const int height = needed.height + taskbar_height(largest);
    if (choices.canvas->width < needed.width || choices.canvas->height < height)
        return "a canvas of " + std::to_string(choices.canvas->width) + " x " + std::to_string(choices.canvas->height) +
               " pixels cannot hold the window at " + std::to_string(needed.width) + " x " + std::to_string(height) +
               " pixels above its taskbar";
    return std::nullopt;
}

Variation choose_variation(const VariationChoices& choices, Size window, std::uint64_t number)
{
    // Every axis draws its numbers whether it is used or not, so that adding one axis to a run
    // does not change the choices of the others.
    Choices random(choices.seed, number);
    Variation variation;
    // All seven draws happen in this fixed order on every call, whether or not their axis is used.
    const std::uint64_t scale_pick = random.below(1u << 31);
    const std::uint64_t dpi_pick = random.below(1u << 31);
    const std::uint64_t jpeg_pick = random.below(1u << 31);
    const std::uint64_t x_pick = random.below(1u << 31);
    const std::uint64_t y_pick = random.below(1u << 31);
    const std::uint64_t pointer_x = random.below(1u << 31);
    const std::uint64_t pointer_y = random.below(1u << 31);
    // Each pick is reduced modulo the list's length. With 3 scales, a pick of 7 selects the second
    // entry.
    if (!choices.scales.empty())
        variation.scale = choices.scales[std::size_t(scale_pick % choices.scales.size())];
    if (!choices.text_dpis.empty())
        variation.text_dpi = choices.text_dpis[std::size_t(dpi_pick % choices.text_dpis.size())];
    if (!choices.jpeg_qualities.empty())
        variation.jpeg_quality = choices.jpeg_qualities[std::size_t(jpeg_pick % choices.jpeg_qualities.size())];

    const Size shown = stretched(window, variation.scale);
    if (choices.canvas) {
        const int bar = taskbar_height(variation.scale.value_or(1));
        // The room is one more than the free space, so the window's left edge can be anywhere from
        // 0 up to the canvas width minus the shown width. This relies on canvas_problem having
        // accepted these choices, so that room is at least 1.
        const int room_x = choices.canvas->width - shown.width + 1;
        const int room_y = choices.canvas->height - bar - shown.height + 1;
        variation.window_at = {int(x_pick % std::uint64_t(room_x)), int(y_pick % std::uint64_t(room_y))};
    }
    if (choices.pointer) {
        const int board_side = layout::cell_pitch * layout::board_cells;
        // The pointer spot is chosen inside the board as it appears in the snapshot, after scaling
        // and placement.
        const Rect board = varied_rect(
            Rect::from_size(layout::board_origin.x, layout::board_origin.y, board_side, board_side), window, variation);
        variation.pointer_at = Point{board.left + int(pointer_x % std::uint64_t(board.width())),
                                     board.top + int(pointer_y % std::uint64_t(board.height()))};
    }
    return variation;
}

Picture show_varied(const Picture& window, const Variation& variation, std::optional<Size> canvas)
{
    const Size shown = stretched({window.width(), window.height()}, variation.scale);
    // Scaling happens first, so the desktop receives the window at its shown size.
    Picture result = variation.scale ? scale_bilinear(window, shown.width, shown.height) : window;
    if (canvas) {
        Picture desktop(canvas->width, canvas->height);
        paint_wallpaper(desktop);
        paint_taskbar(desktop, variation.scale.value_or(1));
        desktop.draw(variation.window_at.x, variation.window_at.y, result);
        result = std::move(desktop);
    }
    // The pointer is drawn last, on top of the desktop. Its coordinates are already in the final
    // picture's pixels.
    if (variation.pointer_at)
        result.draw(variation.pointer_at->x, variation.pointer_at->y, arrow_pointer(variation.scale.value_or(1)));
    return result;
}

Rect varied_rect(Rect in_window, Size window, const Variation& variation)
{
    const Size shown = stretched(window, variation.scale);
    // Left and top edges round down and right and bottom edges round up, so the mapped rectangle
    // covers every pixel the scaled area touches. For example, at 640 to 960 pixels an edge at 101
    // maps to 151.5: 151 as a left edge and 152 as a right edge.
    const auto low = [](int edge, int from, int to) { return int(std::floor(double(edge) * to / from)); };
    const auto high = [](int edge, int from, int to) { return int(std::ceil(double(edge) * to / from)); };
    return {variation.window_at.x + low(in_window.left, window.width, shown.width),
            variation.window_at.y + low(in_window.top, window.height, shown.height),
            variation.window_at.x + high(in_window.right, window.width, shown.width),
            variation.window_at.y + high(in_window.bottom, window.height, shown.height)};
}

} // namespace boardmime
