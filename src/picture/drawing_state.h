#pragma once

#include "colour.h"

#include <string>

namespace boardmime {

enum class BrushStyle { solid, clear };

// Defaults of a picture that has just been created or loaded.
inline constexpr const char* default_font_face = "Sans";
inline constexpr int default_font_points = 8;

struct DrawingState {
    Colour pen_colour = colours::black;
    int pen_width = 1;
    Colour brush_colour = colours::white;
    BrushStyle brush_style = BrushStyle::solid;
    std::string font_face = default_font_face;
    int font_points = default_font_points;
    Colour font_colour = colours::black;
};

} // namespace boardmime
