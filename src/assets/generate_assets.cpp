// Draws the ten built-in pictures Image1.bmp .. Image10.bmp into the folder given as the only
// argument. The program embeds the files, not this generator; run it by hand to draw them again.

#include "picture/bmp.h"
#include "picture/picture.h"
#include "picture/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>

using namespace boardmime;

namespace {

constexpr Colour panel_yellow = Colour::rgb(255, 204, 51); // the screenshot's own panel yellow
constexpr Colour panel_colour = Colour::rgb(255, 206, 49); // what the program blanks with
constexpr Colour lime = colours::lime;
constexpr int windows_resolution = 11811; // 300 dpi, as the screenshot was saved
constexpr int dpi = 96;                    // the screen the screenshot was taken on

// The game window's board: cell (c, r) has its top-left at origin + pitch * (c, r).
constexpr Point origin{122, 70};
constexpr int pitch = 38;
constexpr int cells = 8;
constexpr Point cell_top_left(int column, int row) { return {origin.x + pitch * column, origin.y + pitch * row}; }

int clamp8(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

Colour mix(Colour a, Colour b, double t)
{
    return Colour::rgb(std::uint8_t(clamp8(a.red() + (b.red() - a.red()) * t)),
                       std::uint8_t(clamp8(a.green() + (b.green() - a.green()) * t)),
                       std::uint8_t(clamp8(a.blue() + (b.blue() - a.blue()) * t)));
}

Colour grey(int v) { return Colour::rgb(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)); }

void vertical_gradient(Picture& p, Rect r, Colour top, Colour bottom)
{
    for (int y = r.top; y < r.bottom; ++y) {
        double t = r.height() > 1 ? double(y - r.top) / (r.height() - 1) : 0.0;
        p.fill({r.left, y, r.right, y + 1}, mix(top, bottom, t));
    }
}

void horizontal_gradient(Picture& p, Rect r, Colour left, Colour right)
{
    for (int x = r.left; x < r.right; ++x) {
        double t = r.width() > 1 ? double(x - r.left) / (r.width() - 1) : 0.0;
        p.fill({x, r.top, x + 1, r.bottom}, mix(left, right, t));
    }
}

// One-pixel bevel: light on the top and left edges, dark on the bottom and right.
void bevel(Picture& p, Rect r, Colour light, Colour dark)
{
    p.fill({r.left, r.top, r.right, r.top + 1}, light);
    p.fill({r.left, r.top, r.left + 1, r.bottom}, light);
    p.fill({r.left, r.bottom - 1, r.right, r.bottom}, dark);
    p.fill({r.right - 1, r.top, r.right, r.bottom}, dark);
}

void frame(Picture& p, Rect r, Colour c) { bevel(p, r, c, c); }

void set_font(Picture& p, int points)
{
    p.set_font_face("Arial");
    p.set_font_size(points);
}

// There is no bold face in the drawing state, so bold is an overstrike one pixel to the right,
// with one more pixel between letters so that pairs like "rn" do not run together.
void text(Picture& p, int x, int y, std::string_view s, int points, Colour c, bool bold = false)
{
    set_font(p, points);
    p.state.font_colour = c;
    p.set_brush_style(BrushStyle::clear);
    if (!bold) {
        draw_text(p, x, y, s, dpi);
        return;
    }
    for (char ch : s) {
        std::string_view one(&ch, 1);
        draw_text(p, x, y, one, dpi);
        draw_text(p, x + 1, y, one, dpi);
        x += text_width(p, one, dpi) + 1;
    }
}

int width_of(Picture& p, std::string_view s, int points, bool bold = false)
{
    set_font(p, points);
    return text_width(p, s, dpi) + (bold ? int(s.size()) : 0);
}

int height_of(Picture& p, int points)
{
    set_font(p, points);
    return text_metrics(p, dpi).line_height();
}

// Centred in `r` both ways.
void text_centred(Picture& p, Rect r, std::string_view s, int points, Colour c, bool bold = false)
{
    int w = width_of(p, s, points, bold);
    int h = height_of(p, points);
    text(p, r.left + (r.width() - w) / 2, r.top + (r.height() - h) / 2, s, points, c, bold);
}

// A filled disc with a hard edge, shaded by `shade(u, v)` where (u, v) is the offset from the
// centre in radii.
template <class Shade>
void disc(Picture& p, double cx, double cy, double radius, Shade shade)
{
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
        for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x) {
            double u = (x + 0.5 - cx) / radius, v = (y + 0.5 - cy) / radius;
            if (u * u + v * v <= 1.0)
                p.set_pixel(x, y, shade(u, v));
        }
}

// Keeps a picture within the 256 colours of an 8-bit file by rounding the channels of all
// colours but the `keep` ones ever more coarsely; the kept colours carry meaning to the program.
void limit_colours(Picture& p, const std::set<std::uint32_t>& keep)
{
    const Picture original = p;
    for (int step = 1; step <= 128; step *= 2) {
        auto round_channel = [step](int v) { return std::min(255, (v + step / 2) / step * step); };
        std::set<std::uint32_t> seen;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                Colour c = original.pixel(x, y);
                if (!keep.contains(c.value)) {
                    Colour r = Colour::rgb(std::uint8_t(round_channel(c.red())), std::uint8_t(round_channel(c.green())),
                                           std::uint8_t(round_channel(c.blue())));
                    // Rounding must not invent a meaningful colour the original did not have there.
                    c = keep.contains(r.value) ? c : r;
                }
                p.set_pixel(x, y, c);
                seen.insert(c.value);
            }
        if (seen.size() <= 256)
            return;
    }
    throw std::runtime_error("picture keeps more than 256 colours");
}

// ---------------------------------------------------------------------------------------------
// Discs

// Both discs use this outline, so a new disc hides an old one completely.
constexpr double disc_centre = 18.0, disc_radius = 17.9;

bool in_disc(int x, int y)
{
    double dx = x + 0.5 - disc_centre, dy = y + 0.5 - disc_centre;
    return dx * dx + dy * dy <= disc_radius * disc_radius;
}

// How far (x, y) lies toward the upper-left rim, 0 at and beyond the centre, 1 at the rim.
double toward_upper_left(int x, int y)
{
    double u = (x + 0.5 - disc_centre) / disc_radius, v = (y + 0.5 - disc_centre) / disc_radius;
    double along = -(u + v) / std::sqrt(2.0);
    return std::clamp(along, 0.0, 1.0);
}

Picture black_disc()
{
    Picture p(37, 37, lime);
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 37; ++x) {
            if (!in_disc(x, y))
                continue;
            // The core stays pure black, so the probe and the recount find black well off-centre;
            // the light falls on the upper-left part only.
            double u = (x + 0.5 - disc_centre) / disc_radius, v = (y + 0.5 - disc_centre) / disc_radius;
            double rim = std::sqrt(u * u + v * v);
            double t = std::clamp((toward_upper_left(x, y) * (0.35 + 0.65 * rim) - 0.22) / 0.6, 0.0, 1.0);
            int level = clamp8(175.0 * std::pow(t, 1.3));
            p.set_pixel(x, y, grey(level));
        }
    return p;
}

Picture white_disc()
{
    Picture p(37, 37, lime);
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 37; ++x) {
            if (!in_disc(x, y))
                continue;
            double u = (x + 0.5 - disc_centre) / disc_radius, v = (y + 0.5 - disc_centre) / disc_radius;
            double along = std::clamp((u + v) / std::sqrt(2.0), 0.0, 1.0); // toward the lower right
            double rim = std::sqrt(u * u + v * v);
            double t = std::clamp((along * (0.35 + 0.65 * rim) - 0.16) / 0.7, 0.0, 1.0);
            int level = clamp8(255.0 - 115.0 * std::pow(t, 1.2));
            if (rim > 0.94) // a faint edge so the disc stands apart from light neighbours
                level = std::min(level, 200);
            p.set_pixel(x, y, grey(level));
        }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Buttons, labels, result panel

Picture resign_button(bool usable)
{
    Picture p(96, 22);
    Rect face{1, 1, 95, 21};
    if (usable) {
        vertical_gradient(p, face, Colour::rgb(222, 74, 58), Colour::rgb(150, 24, 20));
        frame(p, p.bounds(), Colour::rgb(70, 10, 8));
        bevel(p, {1, 1, 95, 21}, Colour::rgb(246, 140, 120), Colour::rgb(110, 16, 12));
        text_centred(p, {0, 1, 95, 22}, "Resign", 9, Colour::rgb(60, 0, 0), true);
        text_centred(p, {0, 0, 94, 21}, "Resign", 9, colours::white, true);
        limit_colours(p, {colours::white.value});
    } else {
        vertical_gradient(p, face, Colour::rgb(214, 212, 208), Colour::rgb(182, 180, 176));
        frame(p, p.bounds(), Colour::rgb(128, 126, 122));
        bevel(p, {1, 1, 95, 21}, Colour::rgb(236, 235, 232), Colour::rgb(160, 158, 154));
        // Etched lettering: a light copy below-right of the grey one.
        text_centred(p, {1, 1, 96, 22}, "Resign", 9, Colour::rgb(240, 240, 238), true);
        text_centred(p, {0, 0, 95, 21}, "Resign", 9, Colour::rgb(138, 136, 132), true);
        limit_colours(p, {});
    }
    return p;
}

Picture turn_label(std::string_view caption)
{
    Picture p(108, 24, panel_colour);
    int points = 11;
    while (points > 7 && width_of(p, caption, points, true) > 104)
        --points;
    text_centred(p, p.bounds(), caption, points, colours::black, true);
    p.fill({0, 0, 108, 2}, panel_colour); // pixel (1, 1) is where the program reads the panel colour
    limit_colours(p, {panel_colour.value, colours::black.value});
    return p;
}

Picture result_panel()
{
    Picture p(180, 60);
    vertical_gradient(p, p.bounds(), Colour::rgb(255, 190, 96), Colour::rgb(236, 120, 28));
    // Frame: dark outer line, a lighter inner line for depth.
    frame(p, p.bounds(), Colour::rgb(92, 40, 8));
    frame(p, {1, 1, 179, 59}, Colour::rgb(140, 64, 14));
    bevel(p, {2, 2, 178, 58}, Colour::rgb(255, 222, 160), Colour::rgb(200, 96, 20));
    // Close mark at the upper right, clear of the board cells' sample points.
    Rect box{163, 4, 175, 16};
    p.fill(box, Colour::rgb(214, 96, 22));
    frame(p, box, Colour::rgb(120, 52, 10));
    for (int i = 0; i < 7; ++i) {
        for (int d = 0; d < 2; ++d) {
            p.set_pixel(166 + i + d, 7 + i, Colour::rgb(255, 240, 220));
            p.set_pixel(172 - i + d, 7 + i, Colour::rgb(255, 240, 220));
        }
    }
    limit_colours(p, {});
    return p;
}

// ---------------------------------------------------------------------------------------------
// The screenshot

Colour backdrop_at(int y)
{
    double t = std::clamp((y - 42) / 437.0, 0.0, 1.0);
    return mix(Colour::rgb(40, 58, 104), Colour::rgb(16, 24, 52), t);
}

void small_disc(Picture& p, int cx, int cy, bool white)
{
    disc(p, cx + 0.5, cy + 0.5, 7.2, [white](double u, double v) {
        double t = std::clamp((u + v + 1.4) / 2.8, 0.0, 1.0);
        return white ? grey(clamp8(252 - 90 * t)) : grey(clamp8(110 - 100 * t));
    });
    // Outline so the white disc shows on yellow.
    for (int a = 0; a < 360; a += 3) {
        double r = a * 3.14159265 / 180.0;
        int x = int(std::lround(cx + 0.5 + 7.6 * std::cos(r) - 0.5));
        int y = int(std::lround(cy + 0.5 + 7.6 * std::sin(r) - 0.5));
        p.set_pixel(x, y, white ? grey(120) : grey(20));
    }
}

void title_bar(Picture& p)
{
    horizontal_gradient(p, {0, 0, 548, 22}, Colour::rgb(10, 36, 106), Colour::rgb(120, 164, 222));
    // Window icon: a tiny green board with two discs.
    p.fill({4, 3, 20, 19}, Colour::rgb(24, 110, 48));
    frame(p, {4, 3, 20, 19}, Colour::rgb(8, 40, 16));
    for (int i = 0; i < 4; ++i) // the four starting discs
        disc(p, 9.0 + 6 * (i % 2), 8.0 + 6 * (i / 2), 2.7,
             [i](double, double) { return i == 0 || i == 3 ? grey(240) : grey(16); });
    text(p, 26, 3, "Reversi Online - Table 7", 9, colours::white, true);
    // Minimise, maximise and close boxes.
    const int tops = 4;
    for (int i = 0; i < 3; ++i) {
        int left = 490 + 18 * i;
        Rect b{left, tops, left + 16, tops + 14};
        p.fill(b, Colour::rgb(212, 208, 200));
        bevel(p, b, colours::white, Colour::rgb(64, 64, 64));
        bevel(p, {b.left + 1, b.top + 1, b.right - 1, b.bottom - 1}, Colour::rgb(230, 228, 224),
              Colour::rgb(128, 128, 128));
    }
    p.fill({494, 13, 500, 15}, colours::black);           // minimise
    frame(p, {511, 7, 520, 15}, colours::black);           // maximise
    p.fill({511, 7, 520, 9}, colours::black);
    for (int i = 0; i < 7; ++i) { // close
        p.set_pixel(530 + i, 7 + i, colours::black);
        p.set_pixel(531 + i, 7 + i, colours::black);
        p.set_pixel(536 - i, 7 + i, colours::black);
        p.set_pixel(537 - i, 7 + i, colours::black);
    }
}

void menu_bar(Picture& p)
{
    p.fill({0, 22, 548, 41}, Colour::rgb(212, 208, 200));
    p.fill({0, 40, 548, 41}, Colour::rgb(128, 128, 128));
    p.fill({0, 41, 548, 42}, colours::white);
    int x = 8;
    for (std::string_view item : {"Game", "Edit", "View", "Options", "Help"}) {
        text(p, x, 24, item, 9, colours::black);
        // Keyboard accelerator underline under the first letter.
        int first = width_of(p, item.substr(0, 1), 9);
        p.fill({x, 37, x + first, 38}, colours::black);
        x += width_of(p, item, 9) + 16;
    }
}

void board(Picture& p)
{
    // Shaded cells: light from the upper left of each cell and a faint fall-off across the board.
    for (int y = 66; y < 376; ++y)
        for (int x = 118; x < 428; ++x) {
            int cx = ((x - origin.x) % pitch + pitch) % pitch, cy = ((y - origin.y) % pitch + pitch) % pitch;
            double local = (cx + cy) / 72.0;                     // 0 at the cell's top-left
            double global = ((x - 122) + (y - 70)) / 604.0;      // 0 at the board's top-left
            Colour light = Colour::rgb(64, 172, 88), dark = Colour::rgb(18, 112, 46);
            Colour c = mix(light, dark, 0.65 * local + 0.35 * global);
            if (cx == 0 || cy == 0) // bright inner edge next to the grid line
                c = mix(c, Colour::rgb(140, 220, 150), 0.35);
            p.set_pixel(x, y, c);
        }
    // Grid lines between the cells.
    for (int k = 1; k < cells; ++k) {
        int gx = origin.x + pitch * k - 1, gy = origin.y + pitch * k - 1;
        p.fill({gx, 70, gx + 1, 372}, colours::black);
        p.fill({122, gy, 424, gy + 1}, colours::black);
    }
    // Thick border just outside the cells.
    p.fill({118, 66, 428, 70}, colours::black);
    p.fill({118, 372, 428, 376}, colours::black);
    p.fill({118, 66, 122, 376}, colours::black);
    p.fill({424, 66, 428, 376}, colours::black);
    // Small dots at the four star points, as on a real board.
    for (int sx : {197, 349})
        for (int sy : {145, 297})
            p.fill({sx - 1, sy - 1, sx + 2, sy + 2}, colours::black);
    // Drop shadow on the backdrop below and to the right.
    for (int d = 0; d < 3; ++d) {
        for (int x = 121 + d; x < 429 + d; ++x)
            p.set_pixel(x, 376 + d, mix(p.pixel(x, 376 + d), colours::black, 0.45 - 0.12 * d));
        for (int y = 69 + d; y < 376 + d; ++y)
            p.set_pixel(428 + d, y, mix(p.pixel(428 + d, y), colours::black, 0.45 - 0.12 * d));
    }
}

void name_plate(Picture& p, Rect r, std::string_view side, std::string_view name, bool white_disc_icon)
{
    p.fill(r, Colour::rgb(255, 236, 170));
    bevel(p, r, Colour::rgb(176, 132, 20), Colour::rgb(255, 250, 226));
    text(p, r.left + 6, r.top + 2, side, 8, Colour::rgb(130, 90, 10), true);
    small_disc(p, r.left + 13, r.top + 25, white_disc_icon);
    text(p, r.left + 26, r.top + 17, name, 11, colours::black, true);
}

void panel_edges(Picture& p, Rect r)
{
    p.fill(r, panel_yellow);
    bevel(p, r, Colour::rgb(255, 236, 150), Colour::rgb(196, 148, 24));
}

Picture screenshot(const Picture& black, const Picture& opponents_turn, const Picture& greyed_resign)
{
    Picture p(548, 480);
    p.resolution = {windows_resolution, windows_resolution};
    for (int y = 0; y < 480; ++y)
        p.fill({0, y, 548, y + 1}, backdrop_at(y));

    title_bar(p);
    menu_bar(p);
    board(p);

    // Black's panel, upper left; it runs right up to the board's border.
    panel_edges(p, {2, 46, 118, 162});
    p.fill({117, 47, 118, 161}, panel_yellow); // flush with the board, no shadow edge
    name_plate(p, {8, 50, 112, 88}, "BLACK", "Marlowe", false);
    p.draw(4, 92, opponents_turn);
    text(p, 10, 122, "Time  04:12", 9, Colour::rgb(90, 60, 0));
    text(p, 10, 139, "Rating  1632", 9, Colour::rgb(90, 60, 0));

    // White's panel, lower right, the viewer's seat.
    panel_edges(p, {428, 268, 546, 402});
    p.fill({428, 269, 429, 401}, panel_yellow);
    p.draw(438, 276, greyed_resign);
    name_plate(p, {434, 304, 540, 346}, "WHITE", "Corvina", true);
    p.fill({428, 351, 544, 375}, panel_yellow); // the empty label area
    text(p, 438, 380, "Time  05:31", 9, Colour::rgb(90, 60, 0));

    // Game info, upper right, on a darker plate.
    Rect info{434, 50, 542, 146};
    for (int y = info.top; y < info.bottom; ++y)
        p.fill({info.left, y, info.right, y + 1}, mix(backdrop_at(y), colours::black, 0.35));
    bevel(p, info, Colour::rgb(10, 16, 36), Colour::rgb(92, 112, 168));
    text(p, 442, 56, "Table 7", 9, Colour::rgb(230, 236, 255), true);
    text(p, 442, 76, "Rated game", 8, Colour::rgb(176, 192, 232));
    text(p, 442, 94, "Spectators: 3", 8, Colour::rgb(176, 192, 232));
    text(p, 442, 112, "Move 1", 8, Colour::rgb(176, 192, 232));
    text(p, 442, 128, "You play White", 8, Colour::rgb(176, 192, 232));

    // Black's disc box, as the program draws it for Black's turn.
    p.set_brush_colour(panel_colour);
    p.set_pen_colour(colours::black);
    p.rectangle(68, 202, 107, 241);
    p.draw(69, 203, black);
    return p;
}

// The starting position, drawn the way the program stamps discs.
void starting_discs(Picture& p, const Picture& black, const Picture& white)
{
    p.draw(cell_top_left(3, 3).x, cell_top_left(3, 3).y, white);
    p.draw(cell_top_left(4, 4).x, cell_top_left(4, 4).y, white);
    p.draw(cell_top_left(4, 3).x, cell_top_left(4, 3).y, black);
    p.draw(cell_top_left(3, 4).x, cell_top_left(3, 4).y, black);
}

void counter_boxes(Picture& p)
{
    // White's count on the left, Black's on the right; the numbers stand in the areas
    // 190..223 and 342..375, rows 380..397, which the recount blanks and rewrites.
    struct Box {
        Rect outer;
        int disc_x;
        bool white;
        int centre;
    };
    for (Box b : {Box{{162, 378, 228, 401}, 173, true, 207}, Box{{314, 378, 380, 401}, 325, false, 359}}) {
        p.fill(b.outer, panel_yellow);
        frame(p, b.outer, Colour::rgb(40, 30, 8));
        bevel(p, {b.outer.left + 1, b.outer.top + 1, b.outer.right - 1, b.outer.bottom - 1},
              Colour::rgb(255, 236, 150), Colour::rgb(196, 148, 24));
        small_disc(p, b.disc_x, 389, b.white);
        // As the recount writes it: Arial 11, clear brush, centred by half the width.
        p.set_font_face("Arial");
        p.set_font_size(11);
        p.state.font_colour = colours::black;
        p.set_brush_style(BrushStyle::clear);
        int w = text_width(p, "2", dpi);
        draw_text(p, b.centre - w / 2, 380, "2", dpi);
    }
}

void chat_area(Picture& p)
{
    Rect outer{4, 406, 544, 476};
    p.fill(outer, Colour::rgb(212, 208, 200));
    bevel(p, outer, colours::white, Colour::rgb(64, 64, 64));
    Rect log{8, 410, 540, 450};
    p.fill(log, colours::white);
    bevel(p, log, Colour::rgb(128, 128, 128), Colour::rgb(240, 240, 240));
    text(p, 12, 411, "Marlowe:", 8, Colour::rgb(20, 20, 20), true);
    text(p, 12 + width_of(p, "Marlowe: ", 8, true), 411, "hi, good luck!", 8, Colour::rgb(20, 20, 20));
    text(p, 12, 425, "Corvina:", 8, Colour::rgb(150, 20, 20), true);
    text(p, 12 + width_of(p, "Corvina: ", 8, true), 425, "you too, have fun", 8, Colour::rgb(20, 20, 20));
    text(p, 12, 439 - 2, "* Corvina joined table 7", 7, Colour::rgb(100, 110, 150));
    // Input line and Send button.
    Rect input{8, 453, 474, 472};
    p.fill(input, colours::white);
    bevel(p, input, Colour::rgb(128, 128, 128), Colour::rgb(240, 240, 240));
    text(p, 12, 455, "gg", 8, Colour::rgb(20, 20, 20));
    int caret = 12 + width_of(p, "gg", 8) + 1;
    p.fill({caret, 456, caret + 1, 469}, colours::black);
    Rect send{478, 453, 540, 472};
    p.fill(send, Colour::rgb(212, 208, 200));
    bevel(p, send, colours::white, Colour::rgb(64, 64, 64));
    text_centred(p, send, "Send", 8, colours::black);
}

Picture backdrop_patch(int left, int top)
{
    Picture p(39, 39);
    for (int y = 0; y < 39; ++y)
        p.fill({0, y, 39, y + 1}, backdrop_at(top + y));
    (void)left; // the backdrop varies only down the window
    return p;
}

void write(const std::filesystem::path& folder, std::string_view name, Picture p, BmpDepth depth)
{
    if (p.resolution == Resolution{})
        p.resolution = {windows_resolution, windows_resolution};
    auto bytes = encode_bmp(p, depth);
    std::ofstream out(folder / std::string(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + (folder / std::string(name)).string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];

        Picture image2 = black_disc();
        Picture image3 = white_disc();
        image2.transparent = image3.transparent = true;
        Picture image4 = resign_button(true);
        Picture image5 = turn_label("Your Turn");
        Picture image6 = resign_button(false);
        Picture image7 = turn_label("Opponent's Turn");
        Picture image8 = backdrop_patch(68, 202);
        Picture image9 = backdrop_patch(440, 202);
        Picture image10 = result_panel();

        Picture image1 = screenshot(image2, image7, image6);
        starting_discs(image1, image2, image3);
        counter_boxes(image1);
        chat_area(image1);

        write(folder, "Image1.bmp", image1, BmpDepth::rgb24);
        write(folder, "Image2.bmp", image2, BmpDepth::palette8);
        write(folder, "Image3.bmp", image3, BmpDepth::palette8);
        write(folder, "Image4.bmp", image4, BmpDepth::palette8);
        write(folder, "Image5.bmp", image5, BmpDepth::palette8);
        write(folder, "Image6.bmp", image6, BmpDepth::palette8);
        write(folder, "Image7.bmp", image7, BmpDepth::palette8);
        write(folder, "Image8.bmp", image8, BmpDepth::palette8);
        write(folder, "Image9.bmp", image9, BmpDepth::palette8);
        write(folder, "Image10.bmp", image10, BmpDepth::palette8);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
