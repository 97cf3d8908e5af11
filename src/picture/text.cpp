/*
 * Measures and draws UTF-8 text into a Picture using fonts chosen by fontconfig and rendered by
 * FreeType. Each public function takes the cache's mutex, finds the face named by the picture's
 * state, converts its point size to pixels at the given dpi, then walks the text code point by
 * code point, fetching each glyph from the cache and rendering it on first use. draw_text may
 * first fill a background box of the line's height, then blends each glyph's coverage at a pen
 * that moves along the baseline. Faces, metrics and glyphs are shared process-wide and kept until
 * exit, so a face's current FreeType size is touched only under the lock.
 */
#include "text.h"

#include "error.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace boardmime {

namespace {

// FreeType's 26.6 fixed point to whole pixels, away from the baseline, so that a text box
// never cuts off the face's extent.
int ceil_26_6(FT_Pos v) { return int((v + 63) >> 6); }

// A rendered glyph: 8-bit coverage, `left`/`top` relative to the pen on the baseline
// (top counts upwards, as FreeType does).
struct Glyph {
    // How far the pen moves after this glyph, in whole pixels; kept even when the glyph has no
    // bitmap.
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
};

struct Face {
    // Owned by FontCache, which frees it in its destructor.
    FT_Face ft = nullptr;
    int set_px = 0; // the pixel size FT_Face is currently set to
    // Ascent and descent for each pixel size this face has been asked for.
    std::unordered_map<int, TextMetrics> metrics;
    // Keyed by (pixel size << 21 | codepoint): codepoints need 21 bits.
    std::unordered_map<std::uint64_t, Glyph> glyphs;
};

// The one process-wide cache: faces by requested name (several names may share a face file)
// and, per face, glyphs by size and codepoint, so that redrawing the same counts costs only
// hash look-ups and blending.
class FontCache {
public:
    // Faces are released before the library they were created from.
    ~FontCache()
    {
        for (auto& [file, face] : by_file_)
            FT_Done_Face(face->ft);
        if (library_)
            FT_Done_FreeType(library_);
    }

    // Names are cached separately from files, so two names that fontconfig resolves to the same
    // file and index share one Face. The reference stays valid because faces live behind
    // unique_ptr in by_file_ and are never removed.
    Face& face(const std::string& name)
    {
        if (auto it = by_name_.find(name); it != by_name_.end())
            return *it->second;
        Face& f = load(name);
        by_name_.emplace(name, &f);
        return f;
    }

    // Both metrics and rendering read the face's current size, so they go through here; set_px
    // starts at 0, so the first call always reaches FreeType.
    void set_size(Face& f, int px)
    {
        if (f.set_px == px)
            return;
        if (FT_Set_Pixel_Sizes(f.ft, 0, FT_UInt(px)) != 0)
            throw UserError("cannot set the font size to " + std::to_string(px) + " pixels");
        f.set_px = px;
    }

    const TextMetrics& metrics(Face& f, int px)
    {
        if (auto it = f.metrics.find(px); it != f.metrics.end())
            return it->second;
        set_size(f, px);
        const FT_Size_Metrics& m = f.ft->size->metrics;
        // FreeType's descender is negative, so it is negated; for example an ascender of 700 in
        // 26.6 becomes (700 + 63) >> 6 = 11 pixels.
        TextMetrics tm{ceil_26_6(m.ascender), ceil_26_6(-m.descender)};
        return f.metrics.emplace(px, tm).first->second;
    }

    const Glyph& glyph(Face& f, int px, char32_t cp)
    {
        // For example 20 px and 'A' (65) give 20 << 21 | 65 = 41943105. References into the map
        // survive rehashing, so callers may hold a Glyph while others are added.
        const std::uint64_t key = std::uint64_t(px) << 21 | cp;
        if (auto it = f.glyphs.find(key); it != f.glyphs.end())
            return it->second;
        return f.glyphs.emplace(key, render(f, px, cp)).first->second;
    }

    // Guards all cache state; every caller locks it before any other call.
    std::mutex mutex;

private:
    Face& load(const std::string& name)
    {
        // The library starts on the first load; after a failure it is reset so a later call tries
        // again.
        if (!library_ && FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            throw UserError("cannot start the font library");
        }
        auto [file, index] = match(name);
        // Path and face index together identify a face within a collection file.
        const std::string file_key = file + '\n' + std::to_string(index);
        if (auto it = by_file_.find(file_key); it != by_file_.end())
            return *it->second;
        auto f = std::make_unique<Face>();
        // On failure the unique_ptr frees the Face and nothing is added to by_file_.
        if (FT_New_Face(library_, file.c_str(), FT_Long(index), &f->ft) != 0)
            throw UserError("cannot load the font \"" + name + "\"");
        Face& ref = *f;
        by_file_.emplace(file_key, std::move(f));
        return ref;
    }

    // Throws when fontconfig cannot start, allocate a pattern, find a match or report a file path
    // for it.
    static std::pair<std::string, int> match(const std::string& name)
    {
        auto fail = [&]() { return UserError("cannot load the font \"" + name + "\""); };
        if (!FcInit())
            throw fail();
        FcPattern* pattern = FcPatternCreate();
        if (!pattern)
            throw fail();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!found)
            throw fail();
        FcChar8* file = nullptr;
        int index = 0;
        const bool has_file = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file;
        if (FcPatternGetInteger(found, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        // Copied before destroying `found`, since `file` points into that pattern's storage.
        std::string path = has_file ? reinterpret_cast<const char*>(file) : "";
        FcPatternDestroy(found);
        if (path.empty())
            throw fail();
        return {path, index};
    }

    // Each failing stage returns what is filled so far: a glyph that loads but does not render
    // still advances the pen while drawing nothing.
    Glyph render(Face& f, int px, char32_t cp)
    {
        set_size(f, px);
        Glyph g;
        const FT_UInt index = FT_Get_Char_Index(f.ft, FT_ULong(cp));
        // A glyph that fails to load is drawn as nothing rather than failing the whole text.
        if (FT_Load_Glyph(f.ft, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0)
            return g;
        FT_GlyphSlot slot = f.ft->glyph;
        // Hinted advances are whole pixels already; rounding guards unhinted faces.
        g.advance = int((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return g;
        const FT_Bitmap& bm = slot->bitmap;
        // Only 8-bit grey coverage is copied; any other bitmap leaves the glyph invisible.
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.num_grays != 256)
            return g;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(bm.width);
        g.rows = int(bm.rows);
        g.coverage.resize(std::size_t(g.width) * std::size_t(g.rows));
        for (int r = 0; r < g.rows; ++r) {
            // pitch may be negative (bottom-up); buffer always points at the top row.
            const unsigned char* src = bm.buffer + std::ptrdiff_t(r) * bm.pitch;
            std::copy(src, src + g.width, g.coverage.begin() + std::ptrdiff_t(r) * g.width);
        }
        return g;
    }

    FT_Library library_ = nullptr;
    std::map<std::string, std::unique_ptr<Face>> by_file_;
    std::unordered_map<std::string, Face*> by_name_;
};

// Built on first use, with thread-safe initialisation, and destroyed at exit.
FontCache& cache()
{
    static FontCache instance;
    return instance;
}

// Decodes the next code point of `s` from `i`; invalid or truncated sequences, overlong forms
// and surrogates give no code point and skip one byte.
bool next_codepoint(std::string_view s, std::size_t& i, char32_t& cp)
{
    // Precondition: i < s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    int len = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return false;
    }
    if (i + std::size_t(len) > s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + std::size_t(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = cp << 6 | (b & 0x3F);
    }
    // For example C0 80 decodes to 0, below 0x80, so only C0 is skipped; the lone 80 then matches
    // no lead pattern and is skipped on the next call.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += std::size_t(len);
    return true;
}

// Invalid bytes are dropped silently: they add no width and draw nothing.
template <typename Fn>
void for_each_codepoint(std::string_view s, Fn&& fn)
{
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < s.size())
        if (next_codepoint(s, i, cp))
            fn(cp);
}

// a runs from 0 to 255; the +127 rounds to nearest, so fg 255 over bg 0 at a = 128 gives 32767 /
// 255 = 128.
std::uint8_t blend(std::uint8_t fg, std::uint8_t bg, unsigned a)
{
    return std::uint8_t((fg * a + bg * (255 - a) + 127) / 255);
}

// Clips the glyph's box to the picture and marks only that part changed; coverage is indexed
// relative to (gx, gy), so clipped rows and columns are skipped correctly.
void draw_glyph(Picture& picture, const Glyph& g, int gx, int gy, Colour colour)
{
    const Rect box = Rect::from_size(gx, gy, g.width, g.rows).intersected(picture.bounds());
    if (box.empty())
        return;
    picture.mark_changed(box);
    for (int y = box.top; y < box.bottom; ++y) {
        const std::uint8_t* cov = g.coverage.data() + std::size_t(y - gy) * std::size_t(g.width);
        std::span<Colour> row = picture.row(y);
        for (int x = box.left; x < box.right; ++x) {
            const unsigned a = cov[x - gx];
            if (a == 0)
                continue;
            Colour& p = row[std::size_t(x)];
            if (a == 255) {
                p = colour;
                continue;
            }
            p = Colour::rgb(blend(colour.red(), p.red(), a), blend(colour.green(), p.green(), a),
                            blend(colour.blue(), p.blue(), a));
        }
    }
}

} // namespace

// For example 10 points at 96 dpi is 13.33, rounded to 13 pixels.
int font_pixel_height(int points, int dpi) { return int(std::lround(double(points) * dpi / 72.0)); }

TextMetrics text_metrics(const Picture& picture, int dpi)
{
    FontCache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.metrics(c.face(picture.state.font_face), font_pixel_height(picture.state.font_points, dpi));
}

// The sum of advances only, the same width draw_text fills behind the text.
int text_width(const Picture& picture, std::string_view text, int dpi)
{
    FontCache& c = cache();
    std::lock_guard lock(c.mutex);
    Face& face = c.face(picture.state.font_face);
    const int px = font_pixel_height(picture.state.font_points, dpi);
    int width = 0;
    for_each_codepoint(text, [&](char32_t cp) { width += c.glyph(face, px, cp).advance; });
    return width;
}

void draw_text(Picture& picture, int x, int y, std::string_view text, int dpi)
{
    FontCache& c = cache();
    std::lock_guard lock(c.mutex);
    Face& face = c.face(picture.state.font_face);
    const int px = font_pixel_height(picture.state.font_points, dpi);
    const TextMetrics m = c.metrics(face, px);

    // The box spans the summed advances and the line height from (x, y); glyph ink extending past
    // its advance can fall outside it.
    if (picture.state.brush_style == BrushStyle::solid) {
        int width = 0;
        for_each_codepoint(text, [&](char32_t cp) { width += c.glyph(face, px, cp).advance; });
        picture.fill(Rect::from_size(x, y, width, m.line_height()), picture.state.brush_colour);
    }

    // y is the top of the line box, and a glyph's top counts upwards from the baseline, hence the
    // subtraction.
    const int baseline = y + m.ascent;
    const Colour colour = picture.state.font_colour;
    int pen = x;
    for_each_codepoint(text, [&](char32_t cp) {
        const Glyph& g = c.glyph(face, px, cp);
        draw_glyph(picture, g, pen + g.left, baseline - g.top, colour);
        pen += g.advance;
    });
}

} // namespace boardmime
