#include "jpeg.h"

#include "error.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace boardmime {

namespace {

// Progressive files may hold any number of scans, each a pass over the whole picture; real
// encoders write at most a dozen or so, so far more than that is a file built to waste time.
constexpr int max_scans = 100;
// More pixels than this for each byte of the file cannot be a whole picture (a grey picture's
// blocks take at least a bit each, 64 pixels; this allows more than ten times that).
constexpr std::uint64_t pixels_per_byte = 1024;
// The most libjpeg may set aside for one picture (a progressive file keeps every coefficient).
constexpr long max_memory = 512L << 20;

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the
// step that started the work, keeping the message for the exception thrown there. Warnings (data
// that is damaged but decodable) count as errors: a reader of these pictures wants them whole.
struct Errors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = "";
};

[[noreturn]] void on_error(j_common_ptr info)
{
    auto* errors = reinterpret_cast<Errors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void on_message(j_common_ptr info, int level)
{
    if (level < 0)
        on_error(info);
}

void on_progress(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > max_scans) {
        auto* errors = reinterpret_cast<Errors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "the file holds more than %d scans", max_scans);
        std::longjmp(errors->jump, 1);
    }
}

void set_up(j_common_ptr info, Errors& errors)
{
    info->err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = on_error;
    errors.manager.emit_message = on_message;
}

// Owns libjpeg's state for one decode. The steps below each catch libjpeg's jump in their own
// frame, which holds nothing with a destructor, and report failure by returning false.
struct Decoder {
    jpeg_decompress_struct info{};
    Errors errors;
    jpeg_progress_mgr progress{};
    bool created = false;
    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

bool read_header(Decoder& decoder, std::span<const std::uint8_t> bytes)
{
    if (setjmp(decoder.errors.jump))
        return false;
    set_up(reinterpret_cast<j_common_ptr>(&decoder.info), decoder.errors);
    jpeg_create_decompress(&decoder.info);
    decoder.created = true;
    decoder.info.mem->max_memory_to_use = max_memory;
    decoder.progress.progress_monitor = on_progress;
    decoder.info.progress = &decoder.progress;
    jpeg_mem_src(&decoder.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder.info, TRUE);
    decoder.info.out_color_space = JCS_EXT_RGBX; // the bytes of a 0x00BBGGRR pixel, with the last one to clear
    return true;
}

bool read_pixels(Decoder& decoder, Picture& picture)
{
    if (setjmp(decoder.errors.jump))
        return false;
    jpeg_start_decompress(&decoder.info);
    while (decoder.info.output_scanline < decoder.info.output_height) {
        Colour* row = picture.row(int(decoder.info.output_scanline)).data();
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row)};
        jpeg_read_scanlines(&decoder.info, rows, 1);
    }
    jpeg_finish_decompress(&decoder.info);
    return true;
}

struct Encoder {
    jpeg_compress_struct info{};
    Errors errors;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    bool created = false;
    ~Encoder()
    {
        if (created)
            jpeg_destroy_compress(&info);
        std::free(out);
    }
};

bool write_file(Encoder& encoder, const Picture& picture, int quality)
{
    if (setjmp(encoder.errors.jump))
        return false;
    set_up(reinterpret_cast<j_common_ptr>(&encoder.info), encoder.errors);
    jpeg_create_compress(&encoder.info);
    encoder.created = true;
    jpeg_mem_dest(&encoder.info, &encoder.out, &encoder.size);
    encoder.info.image_width = JDIMENSION(picture.width());
    encoder.info.image_height = JDIMENSION(picture.height());
    encoder.info.input_components = 4;
    encoder.info.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&encoder.info);
    jpeg_set_quality(&encoder.info, quality, TRUE);
    jpeg_start_compress(&encoder.info, TRUE);
    while (encoder.info.next_scanline < encoder.info.image_height) {
        const Colour* row = picture.row(int(encoder.info.next_scanline)).data();
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(row))};
        jpeg_write_scanlines(&encoder.info, rows, 1);
    }
    jpeg_finish_compress(&encoder.info);
    return true;
}

// libjpeg's messages are terse ("Bogus marker length"); lead with what they mean for the user.
std::string damaged(const char* message) { return std::string("the JPEG data is damaged: ") + message; }

} // namespace

bool is_jpeg(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

FileBytes encode_jpeg(const Picture& picture, int quality)
{
    if (quality < 1 || quality > 100)
        throw UserError("a JPEG quality is a whole number from 1 to 100, not " + std::to_string(quality));
    if (picture.width() <= 0 || picture.height() <= 0 || picture.width() > JPEG_MAX_DIMENSION ||
        picture.height() > JPEG_MAX_DIMENSION)
        throw UserError("a JPEG file cannot hold a picture of " + std::to_string(picture.width()) + " x " +
                        std::to_string(picture.height()) + " pixels");
    Encoder encoder;
    if (!write_file(encoder, picture, quality))
        throw UserError(std::string("the picture could not be written as JPEG: ") + encoder.errors.message);
    return {encoder.out, encoder.out + encoder.size};
}

Picture decode_jpeg(std::span<const std::uint8_t> bytes)
{
    Decoder decoder;
    if (!read_header(decoder, bytes))
        throw UserError(damaged(decoder.errors.message));
    const std::uint64_t width = decoder.info.image_width;
    const std::uint64_t height = decoder.info.image_height;
    if (width == 0 || height == 0 || width * height > max_jpeg_pixels)
        throw UserError("the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels, more than a picture of a window can be");
    // Every 8 x 8 block of a JPEG costs at least a bit or so of its file, so a few bytes cannot
    // hold millions of pixels: refused before a quarter of a gigabyte is cleared for them.
    if (width * height > pixels_per_byte * bytes.size())
        throw UserError(damaged(("a file of " + std::to_string(bytes.size()) + " bytes cannot hold " +
                                 std::to_string(width) + " x " + std::to_string(height) + " pixels").c_str()));
    Picture picture(static_cast<int>(width), static_cast<int>(height));
    if (!read_pixels(decoder, picture))
        throw UserError(damaged(decoder.errors.message));
    for (int y = 0; y < picture.height(); ++y)
        for (Colour& colour : picture.row(y))
            colour.value &= 0xFFFFFF;
    return picture;
}

} // namespace boardmime
