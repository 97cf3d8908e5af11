#pragma once

#include "board/layout.h"
#include "picture/geometry.h"
#include "picture/picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boardmime {

// What a run varies in its pictures after drawing each one exactly, as real screens show the
// window. An empty list leaves that axis alone.
struct VariationChoices {
    std::vector<double> scales;         // stretches, each from 1 to 2
    std::vector<int> text_dpis;         // resolutions the window's text is drawn at
    std::vector<int> jpeg_qualities;    // the snapshot re-encoded as JPEG at one of these
    std::optional<Size> canvas;         // a desktop of this size the window sits on
    bool pointer = false;               // a mouse pointer over the board
    std::uint64_t seed = 0;

    bool any() const
    {
        return !scales.empty() || !text_dpis.empty() || !jpeg_qualities.empty() || canvas || pointer;
    }
};

// The command line's spellings of the choices; nothing for text that is not one. A list is
// values separated by commas, without spaces, each given once at most.
// Stretches: decimals from 1 to 2 ("1,1.25,1.5,2").
std::optional<std::vector<double>> scales_named(std::string_view text);
// Text resolutions: whole numbers from `lowest_text_dpi` to `highest_text_dpi`.
std::optional<std::vector<int>> text_dpis_named(std::string_view text);
// JPEG qualities: whole numbers from 1 to 100.
std::optional<std::vector<int>> jpeg_qualities_named(std::string_view text);
// A canvas: WIDTHxHEIGHT, each from 1 to 16384 ("1920x1080").
std::optional<Size> canvas_named(std::string_view text);

// The window's text stays inside the areas the recount blanks up to this resolution; beyond it
// the counts' digits would be cut.
inline constexpr int lowest_text_dpi = 72;
inline constexpr int highest_text_dpi = 120;

// The choices made for one picture.
struct Variation {
    std::optional<double> scale;
    std::optional<int> text_dpi;
    std::optional<int> jpeg_quality;
    // The window's top-left in the written picture: (0, 0) without a canvas.
    Point window_at;
    // The pointer's tip, in the written picture.
    std::optional<Point> pointer_at;
};

// The desktop's taskbar along the canvas's bottom edge, as tall as the desktop draws it at `scale`.
// (The window's picture carries its own title bar.)
int taskbar_height(double scale);

// Why a canvas cannot hold the window at every listed scale above its taskbar, or nothing.
std::optional<std::string> canvas_problem(const VariationChoices& choices, Size window = layout::window_size);

// The choices for picture `number` (its place in the whole input, from 1): they depend on the
// seed and that number alone, so every machine, every number of threads and every split of the
// input into shards makes the same ones. Precondition: canvas_problem(choices) is nothing.
Variation choose_variation(const VariationChoices& choices, Size window, std::uint64_t number);

// The window's picture as the variation shows it: stretched, on the canvas above its taskbar,
// with the pointer over it. The text resolution is the drawing's and the JPEG the writer's.
Picture show_varied(const Picture& window, const Variation& variation, std::optional<Size> canvas);

// Where a rectangle of a window of size `window` (in its own pixels) lies in the picture
// show_varied makes: its edges stretched and moved with the window, widened to whole pixels.
Rect varied_rect(Rect in_window, Size window, const Variation& variation);

} // namespace boardmime
