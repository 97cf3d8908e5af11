#include "png_decode.h"

#include "error.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace boardmime {

namespace {

// libpng reports errors by longjmp; its message is kept here for the exception thrown after it.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    char message[200] = "";
};

void on_error(png_structp png, png_const_charp message)
{
    auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof reader->message, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (length > reader->bytes.size() - reader->offset)
        png_error(png, "the file ends early");
    std::memcpy(out, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
}

// Owns libpng's two structures for one decode.
struct PngHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Sets libpng up to hand over 8-bit RGBA rows whatever the file holds.
void expand_to_rgba8(png_structp png, png_infop info)
{
    const int colour_type = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    if (colour_type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (!(colour_type & PNG_COLOR_MASK_ALPHA))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Everything that libpng may leave by longjmp, with no object constructed after the jump point:
// the buffers live in the caller.
bool read_rows(Reader& reader, PngHandles& handles, std::vector<std::uint8_t>& rgba, std::vector<png_bytep>& rows,
               png_uint_32& width, png_uint_32& height)
{
    png_structp png = handles.png;
    png_infop info = handles.info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &reader, on_read);
    // libpng's own limits, so it refuses such a header itself; the pixel count is checked below.
    png_set_user_limits(png, 1u << 20, 1u << 20);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (std::uint64_t(width) * height > max_png_pixels) {
        std::snprintf(reader.message, sizeof reader.message, "the picture is %u x %u pixels, more than the %llu allowed",
                      unsigned(width), unsigned(height), static_cast<unsigned long long>(max_png_pixels));
        return false;
    }
    expand_to_rgba8(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4)
        png_error(png, "unexpected row layout");
    rgba.resize(std::size_t(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = rgba.data() + std::size_t(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

// libpng sets aside a chunk's stated length before reading its data, so a few bytes stating 1.7 GB
// of text took seconds and gigabytes. No chunk of a valid file runs past its end: checked here
// first, from the lengths alone.
void check_chunk_lengths(std::span<const std::uint8_t> bytes)
{
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const std::uint64_t length = std::uint64_t(bytes[at]) << 24 | std::uint64_t(bytes[at + 1]) << 16 |
                                     std::uint64_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length + 12 > bytes.size() - at)
            throw UserError("it is not a PNG file that can be read: a chunk of " + std::to_string(length) +
                            " bytes runs past the end of the file");
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0)
            return;
        at += std::size_t(length) + 12;
    }
}

} // namespace

bool is_png(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

DecodedPng decode_png(std::span<const std::uint8_t> bytes)
{
    if (!is_png(bytes))
        throw UserError("it is not a PNG file");
    check_chunk_lengths(bytes);
    Reader reader{bytes};
    PngHandles handles;
    handles.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, on_error, on_warning);
    if (handles.png)
        handles.info = png_create_info_struct(handles.png);
    if (!handles.png || !handles.info)
        throw UserError("there is not enough memory to decode the picture");
    std::vector<std::uint8_t> rgba;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!read_rows(reader, handles, rgba, rows, width, height))
        throw UserError(std::string("it is not a PNG file that can be read: ") + reader.message);

    DecodedPng decoded{Picture(int(width), int(height))};
    for (png_uint_32 y = 0; y < height; ++y) {
        const std::uint8_t* in = rows[y];
        std::span<Colour> out = decoded.picture.row(int(y));
        for (png_uint_32 x = 0; x < width; ++x, in += 4) {
            out[x] = Colour::rgb(in[0], in[1], in[2]);
            decoded.see_through |= in[3] != 0xFF;
        }
    }
    return decoded;
}

} // namespace boardmime
