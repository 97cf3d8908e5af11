/*
 * Blanks the four starting discs by scanning the disc picture row by row for runs of pixels that
 * are not lime. Each run is drawn as a line in the panel colour, offset to every centre cell.
 */
#include "board/centre_discs.h"

#include "assets/builtin_pictures.h"
#include "board/layout.h"

namespace boardmime {

void paint_out_centre_discs(Picture& picture, Colour panel)
{
    picture.set_pen_colour(panel);
    const Picture& disc = builtin_pictures().image3;
    for (int y = 0; y < disc.height(); ++y) {
        bool in_run = false;
        int start = 0;
        for (int x = 0; x < disc.width(); ++x) {
            // Lime marks the pixels around the disc.
            const bool outside = disc.pixel(x, y) == colours::lime;
            if (!outside && !in_run) {
                // For example, non-lime pixels at 3..7 followed by lime at 8 give start 3, and the
                // run closes at x = 8.
                start = x;
                in_run = true;
            }
            if (outside && in_run) {
                in_run = false;
                // A line stops before its end point, so this paints columns start .. x - 1.
                for (const Point cell : layout::centre_cells)
                    picture.line(start + cell.x, y + cell.y, x + cell.x, y + cell.y);
            }
        }
    }
}

} // namespace boardmime
