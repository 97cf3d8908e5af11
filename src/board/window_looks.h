#pragma once

#include "board/board_state.h"
#include "picture/picture.h"

#include <array>
#include <string>
#include <vector>

namespace boardmime {

// A rectangle of pixels, row by row, to be compared exactly with a place on a picture.
struct Patch {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;
};

// A run of pixels on one row: columns left .. right - 1.
struct Span {
    int y = 0;
    int left = 0;
    int right = 0;
};

// Everything a picture of the window is compared with, drawn once for one text resolution with the
// window's own pictures and text, so that a reading is a series of exact comparisons.
struct WindowLooks {
    int text_dpi = 0;
    Picture screenshot;
    // Pixels nothing in the window ever draws on, which every picture of it keeps: the board's grid
    // lines, and every eighth row of the others.
    std::vector<Span> fixed;
    // The screenshot's colours on those runs, one run after another: read in a single sweep, they
    // cost a fraction of the scattered rows of the screenshot they come from.
    std::vector<Colour> fixed_colours;
    // Points of the screenshot that nothing in the window draws on within a pixel around: where a
    // stretched picture of the window can be compared with the screenshot stretched alike. Points
    // on edges first (where a place one pixel off differs most), then some on flat colours.
    std::vector<Point> anchors;
    // The board's own pixels inside the banner's place (grid lines and their dots): fixed unless the
    // banner covers them.
    std::vector<Span> under_banner;

    // The pixels of a cell that a disc stamped there may change, relative to its top-left: the
    // outside of the discs shows through and stays fixed.
    std::vector<Span> disc_pixels;
    // Every distinct look of those pixels, run after run; cells share them (most cells look alike).
    std::vector<std::vector<Colour>> cell_insides;
    struct CellLook {
        char cell = '-';
        std::size_t inside = 0; // into cell_insides
    };
    // Every look a cell can have, indexed column * 8 + row.
    std::array<std::vector<CellLook>, 64> cells;

    // A counter's area showing each number 0 .. 64; both counters look the same.
    std::vector<Patch> counts;
    // The smallest rectangle of that area, relative to its top-left, outside which they are alike.
    Rect count_digits;

    struct BannerLook {
        std::string text;
        Patch pixels;
    };
    std::vector<BannerLook> banners;

    // The three turn indicators: the disc boxes, the turn labels, the resign button. Each look of
    // one names the side it shows and holds the pixels of each of its areas.
    struct TurnLook {
        Turn side = Turn::black;
        std::vector<Patch> areas;
    };
    std::array<std::vector<TurnLook>, 3> turn_indicators;
};

// Draws the looks for pictures whose text was drawn at `text_dpi`.
WindowLooks window_looks(int text_dpi);

// The places the looks cover, from the layout and the sizes of the pictures drawn there: a cell
// (as large as a disc), the banner, and the areas of each turn indicator in the order of
// WindowLooks::turn_indicators.
Rect cell_area(int column, int row);
Rect banner_area();
std::array<std::vector<Rect>, 3> turn_indicator_areas();

} // namespace boardmime
