/*
 * Reads and writes Windows bitmap files between bytes and a Picture. Decoding takes the pixel
 * offset from the file header, reads and checks the info header's size, dimensions, compression
 * and depth, then reads any masks that follow the header so the headers' end is known. The offset
 * is checked against that end before the palette or colour channels are built and the rows are
 * read, either plainly or through the run-length decoder. Encoding writes a 40-byte header, a
 * table for 8-bit pictures and bottom-first rows padded to 4 bytes, as one buffer or in parts
 * passed to a sink.
 */
#include "bmp.h"
#include "bgr_rows.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

namespace boardmime {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Header sizes as the info header's size field gives them: the file header is 14 bytes, the core
// header 12 with 16-bit width and height, and the common info header 40.
constexpr std::uint32_t file_header_size = 14;
constexpr std::uint32_t core_header_size = 12;
constexpr std::uint32_t info_header_size = 40;
// OS/2 2.x: the 40-byte layout, either cut after the bit count or followed by fields we skip.
constexpr std::uint32_t os2_short_header_size = 16;
constexpr std::uint32_t os2_header_size = 64;

// Values of the info header's compression field; in an OS/2 header 3 and 4 mean other methods,
// which check_compression tests first.
enum Compression : std::uint32_t {
    bi_rgb = 0,
    bi_rle8 = 1,
    bi_rle4 = 2,
    bi_bitfields = 3,
    bi_jpeg = 4,
    bi_png = 5,
    bi_alphabitfields = 6,
    bi_cmyk = 11,
    bi_cmykrle4 = 13,
};

// ---- Little-endian fields. Callers have checked that the bytes are there. ----

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Each byte is widened before its shift, so a top byte of 128 or more shifted by 24 cannot
// overflow an int.
std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Reinterprets the 32 bits as two's complement: bytes FF FF FF FF give -1, as a top-first height
// needs.
std::int32_t le32_signed(const std::uint8_t* p) { return std::int32_t(le32(p)); }

// Appends low byte first, the order of every bitmap field.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(v >> shift));
}

// ---- Errors ----

[[noreturn]] void invalid(BmpFault fault, const std::string& detail)
{
    throw BmpError(fault, "the bitmap is not valid: " + detail);
}

[[noreturn]] void unsupported(const std::string& what)
{
    throw BmpError(BmpFault::unsupported, "the bitmap uses a variant this program cannot read (unsupported: " + what + ")");
}

// `part_is` names the part with its verb: "the bit masks are".
[[noreturn]] void cut_short(const std::string& part_is, std::uint64_t needs, std::uint64_t has)
{
    // Example: cut_short("the bit masks are", 66, 60) throws "the bitmap is not valid: the bit
    // masks are cut short (needs 66 bytes, has 60)".
    invalid(BmpFault::too_short,
            part_is + " cut short (needs " + std::to_string(needs) + " bytes, has " + std::to_string(has) + ")");
}

// Bytes per stored row: whole pixels' bits, padded to 4 bytes.
std::uint64_t row_stride(std::uint64_t width, unsigned bit_count) { return (width * bit_count + 31) / 32 * 4; }

// ---- Headers ----

struct Channel {
    unsigned shift = 0;
    std::uint32_t max = 0; // mask >> shift; 0 means the channel is absent

    // Widens (or narrows) to 8 bits with rounding, so a full channel gives 255.
    std::uint8_t widen(std::uint32_t pixel) const
    {
        const std::uint64_t v = (pixel >> shift) & max;
        // Adding max before dividing by 2 * max rounds to the nearest value. Example for a 5-bit
        // channel, max 31: 31 gives (15810 + 31) / 62 = 255, and 16 gives 8191 / 62 = 132, the
        // nearest to 16 * 255 / 31, about 131.6.
        return std::uint8_t((v * 255 * 2 + max) / (std::uint64_t(max) * 2));
    }
};

// The fields decoding needs from whichever header layout the file has. read_info_header fills all
// but data_offset, which decode_bmp sets from the file header.
struct Header {
    std::uint32_t data_offset = 0;
    std::uint32_t info_size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows are stored top row first
    unsigned planes = 1;
    unsigned bit_count = 0;
    std::uint32_t compression = bi_rgb;
    std::uint32_t colours_used = 0;
    // Kept as read and given to the decoded picture. The core and 16-byte OS/2 headers leave it at
    // its default.
    Resolution resolution;
    std::array<std::uint32_t, 3> masks{}; // red, green, blue; from the header when it holds them
    // The 12-byte header, whose width and height are unsigned 16-bit and whose colour table
    // entries are 3 bytes.
    bool core = false;
    bool os2 = false; // compression values 3 and 4 mean other things here
};

// The magic is tested before the length, so a short file of other bytes is reported as no bitmap,
// while an empty one is reported as cut short. 18 bytes are required because the info header's
// size field, read next, ends there.
std::uint32_t read_file_header(Bytes bytes)
{
    if ((!bytes.empty() && bytes[0] != 'B') || (bytes.size() > 1 && bytes[1] != 'M'))
        throw BmpError(BmpFault::bad_magic, "the file is not a bitmap: it does not start with \"BM\"");
    if (bytes.size() < file_header_size + 4)
        cut_short("the file header is", file_header_size + 4, bytes.size());
    return le32(bytes.data() + 10);
}

// Only the listed sizes pass, so every field read_info_header reads lies inside a header of that
// size.
void check_header_size(std::uint32_t size)
{
    switch (size) {
    case core_header_size:
    case info_header_size:
    case 52:
    case 56:
    case 108:
    case 124:
    case os2_short_header_size:
    case os2_header_size:
        return;
    default:
        invalid(BmpFault::bad_header, "the header size " + std::to_string(size) + " is not a known bitmap header size");
    }
}

// The whole header is checked to be present before any field is read. A core header stops at the
// bit count. Every other layout has signed 32-bit sizes, and its compression, resolution and
// colours-used are read only when it is longer than the 16-byte OS/2 form.
Header read_info_header(Bytes bytes)
{
    Header h;
    h.info_size = le32(bytes.data() + file_header_size);
    check_header_size(h.info_size);
    if (bytes.size() < file_header_size + std::uint64_t(h.info_size))
        cut_short("the header is", file_header_size + h.info_size, bytes.size());

    const std::uint8_t* p = bytes.data() + file_header_size;
    if (h.info_size == core_header_size) {
        h.core = true;
        h.width = le16(p + 4);
        h.height = le16(p + 6);
        h.planes = le16(p + 8);
        h.bit_count = le16(p + 10);
        return h;
    }
    h.os2 = h.info_size == os2_short_header_size || h.info_size == os2_header_size;
    h.width = le32_signed(p + 4);
    h.height = le32_signed(p + 8);
    h.planes = le16(p + 12);
    h.bit_count = le16(p + 14);
    if (h.info_size == os2_short_header_size)
        return h; // the fields it leaves out are zero
    h.compression = le32(p + 16);
    h.resolution = {le32_signed(p + 24), le32_signed(p + 28)};
    h.colours_used = le32(p + 32);
    // From 52 bytes on, a Windows header holds the red, green and blue masks at 40, 44 and 48; an
    // OS/2 64-byte header holds other fields there, so its masks stay zero.
    if (h.info_size >= 52 && !h.os2)
        h.masks = {le32(p + 40), le32(p + 44), le32(p + 48)};
    return h;
}

// Example: a height of -480 means 480 rows stored top row first. Each side is bounded by
// max_bmp_side before any size is computed from it.
void check_dimensions(const Header& h)
{
    if (h.width <= 0)
        invalid(BmpFault::bad_header, "the width " + std::to_string(h.width) + " is not positive");
    if (h.height == 0 || h.height == INT32_MIN)
        invalid(BmpFault::bad_header, "the height " + std::to_string(h.height) + " is not usable");
    if (h.planes != 1)
        invalid(BmpFault::bad_header, "the plane count is " + std::to_string(h.planes) + ", not 1");
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    if (h.width > max_bmp_side || rows > max_bmp_side)
        throw BmpError(BmpFault::too_large, "the bitmap is too large: " + std::to_string(h.width) + " x " +
                                                std::to_string(rows) + " pixels (at most " +
                                                std::to_string(max_bmp_side) + " on a side)");
}

// The OS/2 tests come first because otherwise 4 would be taken for embedded JPEG and 3 for bit
// fields. Example: 12 falls in the CMYK range 11 to 13, while 7 to 10 and anything above 13 are
// unknown. Last, the method must match the depth: RLE8 with 8 bits, RLE4 with 4, bit fields with
// 16 or 32.
void check_compression(const Header& h)
{
    const std::uint32_t c = h.compression;
    if (h.os2 && c == 3)
        unsupported("OS/2 Huffman compression");
    if (h.os2 && c == 4)
        unsupported("OS/2 RLE24 compression");
    if (c == bi_jpeg)
        unsupported("embedded JPEG");
    if (c == bi_png)
        unsupported("embedded PNG");
    if (c >= bi_cmyk && c <= bi_cmykrle4)
        unsupported("CMYK colours");
    if (c > bi_alphabitfields)
        invalid(BmpFault::bad_header, "the compression method " + std::to_string(c) + " is unknown");
    if ((c == bi_rle8 && h.bit_count != 8) || (c == bi_rle4 && h.bit_count != 4) ||
        ((c == bi_bitfields || c == bi_alphabitfields) && h.bit_count != 16 && h.bit_count != 32))
        invalid(BmpFault::bad_header, "the compression method " + std::to_string(c) + " does not go with " +
                                          std::to_string(h.bit_count) + " bits per pixel");
    // The run-length decoder counts stored rows from the bottom and sizes its picture by the
    // height, so an RLE file must have a positive height.
    if ((c == bi_rle8 || c == bi_rle4) && h.height < 0)
        invalid(BmpFault::bad_header, "compressed rows cannot be stored top row first");
}

// Runs after check_compression, so a depth that does not match its compression is reported there.
// Here an uncompressed file of, say, 3 bits fails, and 64 bits is refused as unsupported.
void check_bit_count(unsigned bits)
{
    switch (bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return;
    case 64:
        unsupported("64 bits per pixel");
    default:
        invalid(BmpFault::bad_header, "the bit depth " + std::to_string(bits) + " is not a bitmap bit depth");
    }
}

// ---- Bit fields ----

Channel channel_from_mask(std::uint32_t mask, unsigned bit_count, const char* name)
{
    if (mask == 0)
        invalid(BmpFault::bad_header, std::string("the ") + name + " bit mask is empty");
    // Example: at 16 bits the mask 0x10000 is refused. At 32 bits the test is skipped, since a
    // shift by the full width of the word is not defined.
    if (bit_count < 32 && (mask >> bit_count) != 0)
        invalid(BmpFault::bad_header, std::string("the ") + name + " bit mask lies outside the pixel");
    Channel ch;
    // The loop ends because the mask was checked to be non-zero.
    while (((mask >> ch.shift) & 1) == 0)
        ++ch.shift;
    ch.max = mask >> ch.shift;
    // Example: 0x03E0 gives shift 5 and max 31, and 31 & 32 is 0, so its bits are contiguous;
    // 0x0500 gives max 5 (binary 101), and 5 & 6 is 4, a gap.
    if ((ch.max & (ch.max + 1)) != 0)
        invalid(BmpFault::bad_header, std::string("the ") + name + " bit mask has gaps");
    return ch;
}

// Where the masks come from: inside the header from 52 bytes on, else right after a 40-byte one.
// Returns the offset where anything after the headers starts.
std::uint64_t read_masks(Bytes bytes, Header& h)
{
    std::uint64_t end = file_header_size + std::uint64_t(h.info_size);
    const bool fields = h.compression == bi_bitfields || h.compression == bi_alphabitfields;
    // Only a 40-byte header with bit-field compression is followed by its masks: three, or four
    // with an alpha mask that is skipped. The headers' end moves past them: 14 + 40 + 12 = 66 for
    // three.
    if (fields && h.info_size == info_header_size) {
        const std::uint64_t count = h.compression == bi_alphabitfields ? 4 : 3;
        if (bytes.size() < end + count * 4)
            cut_short("the bit masks are", end + count * 4, bytes.size());
        const std::uint8_t* p = bytes.data() + end;
        h.masks = {le32(p), le32(p + 4), le32(p + 8)};
        end += count * 4;
    } else if (!fields) {
        h.masks = h.bit_count == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                    : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
    }
    return end;
}

// Each mask must be non-empty, inside the pixel and contiguous, and no two may share a bit.
std::array<Channel, 3> channels_from_masks(const Header& h)
{
    std::array<Channel, 3> ch = {channel_from_mask(h.masks[0], h.bit_count, "red"),
                                 channel_from_mask(h.masks[1], h.bit_count, "green"),
                                 channel_from_mask(h.masks[2], h.bit_count, "blue")};
    if ((h.masks[0] & h.masks[1]) || (h.masks[0] & h.masks[2]) || (h.masks[1] & h.masks[2]))
        invalid(BmpFault::bad_header, "the colour bit masks overlap");
    return ch;
}

// ---- Palette ----

// Reads the colour table between the headers and the pixel data. Only entries that an index of
// this depth can reach are kept.
std::vector<Colour> read_palette(Bytes bytes, const Header& h, std::uint64_t start)
{
    const std::uint64_t entry = h.core ? 3 : 4;
    // check_data_offset has already run, so data_offset is at least start and this difference
    // cannot wrap.
    const std::uint64_t room = (h.data_offset - start) / entry;
    const std::uint64_t reachable = std::uint64_t(1) << h.bit_count;
    std::uint64_t count = h.colours_used != 0 ? h.colours_used : reachable;
    // A count given by a 40-byte or longer header is kept and must fit before the pixel data. An
    // implied count, or any count in a core header, is cut to what fits. Example: 8 bits,
    // colours_used 0 and 1024 bytes of room at 4 bytes a colour give 256. A colours_used of 300
    // with room for 300 passes and is then cut to the 256 an 8-bit index reaches.
    if (h.core || h.colours_used == 0)
        count = std::min(count, room); // the table's length is implied, so the offset bounds it
    if (count > room)
        invalid(BmpFault::bad_header, "the colour table of " + std::to_string(count) +
                                          " colours runs into the pixel data");
    // An empty table is refused because indexed decoding needs entry 0: the run-length decoder
    // fills its picture with it.
    if (count == 0)
        invalid(BmpFault::bad_header, "the colour table is empty");
    count = std::min(count, reachable);

    std::vector<Colour> palette(count);
    const std::uint8_t* p = bytes.data() + start;
    for (auto& c : palette) {
        // Entries are stored blue, green, red, followed by a fourth byte that is skipped except in
        // core files, which lack it.
        c = Colour::rgb(p[2], p[1], p[0]);
        p += entry;
    }
    return palette;
}

// ---- Uncompressed rows ----

struct RowFormat {
    // The palette serves depths of 8 bits or fewer and the channels 16 and 32; 24-bit rows use
    // neither.
    unsigned bit_count = 0;
    std::vector<Colour> palette;
    std::array<Channel, 3> channels{};
};

[[noreturn]] void bad_index(unsigned index, std::size_t palette_size)
{
    invalid(BmpFault::bad_data, "a pixel uses colour " + std::to_string(index) + ", past the end of the " +
                                    std::to_string(palette_size) + "-colour table");
}

// Pixels are packed most significant bits first. Example at 4 bits: per_byte is 2, x = 0 takes
// shift 4, the high nibble of byte 0, and x = 3 takes shift 0, the low nibble of byte 1; at 1 bit
// x = 0 takes bit 7. A table cut short by colours_used can be smaller than the depth reaches, so
// each index is checked.
void read_indexed_row(const std::uint8_t* src, const RowFormat& f, std::span<Colour> out)
{
    const unsigned bits = f.bit_count;
    const unsigned per_byte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (std::size_t x = 0; x < out.size(); ++x) {
        const unsigned shift = 8 - bits * (unsigned(x % per_byte) + 1);
        const unsigned index = (src[x / per_byte] >> shift) & mask;
        if (index >= f.palette.size())
            bad_index(index, f.palette.size());
        out[x] = f.palette[index];
    }
}

void read_rgb24_row(const std::uint8_t* src, std::span<Colour> out)
{
    unpack_bgr(src, out.size(), out.data());
}

// Each pixel is a little-endian word of 2 or 4 bytes, split into channels that are each widened to
// 8 bits.
void read_bitfield_row(const std::uint8_t* src, const RowFormat& f, std::span<Colour> out)
{
    const auto& [r, g, b] = f.channels;
    for (auto& c : out) {
        const std::uint32_t v = f.bit_count == 16 ? le16(src) : le32(src);
        c = Colour::rgb(r.widen(v), g.widen(v), b.widen(v));
        src += f.bit_count / 8;
    }
}

// The choice rests on the depth alone: the table for 1, 2, 4 and 8 bits, the byte-triple unpacker
// for 24, the channels for 16 and 32.
void read_row(const std::uint8_t* src, const RowFormat& f, std::span<Colour> out)
{
    if (f.bit_count <= 8)
        read_indexed_row(src, f, out);
    else if (f.bit_count == 24)
        read_rgb24_row(src, out);
    else
        read_bitfield_row(src, f, out);
}

// Maps a stored row to the picture's row, where 0 is the top. Example: with 3 rows stored bottom
// first, stored row 0 becomes picture row 2; top-first files keep the number.
int picture_row(const Header& h, std::int64_t stored_row, std::int64_t rows)
{
    return int(h.height < 0 ? stored_row : rows - 1 - stored_row);
}

void read_rows(Bytes bytes, const Header& h, const RowFormat& f, Picture& picture)
{
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    // Example: a width of 10 at 24 bits gives a stride of (240 + 31) / 32 * 4 = 32 bytes, 30 of
    // pixels and 2 of padding. The whole image must be present, including the last row's padding.
    const std::uint64_t stride = row_stride(std::uint64_t(h.width), h.bit_count);
    const std::uint64_t needs = stride * std::uint64_t(rows);
    // Cannot wrap: check_data_offset ensured data_offset is no larger than the file.
    const std::uint64_t has = bytes.size() - h.data_offset;
    if (needs > has)
        cut_short("the pixel data is", needs, has);

    picture.remake(int(h.width), int(rows)); // every pixel is written below
    const std::uint8_t* src = bytes.data() + h.data_offset;
    for (std::int64_t r = 0; r < rows; ++r, src += stride)
        read_row(src, f, picture.row(picture_row(h, r, rows)));
}

// ---- Run-length rows ----

// Walks RLE8 or RLE4 codes. Pixels the codes skip keep colour 0 of the table. ImageMagick
// compresses whole padded rows, so runs may reach into a row's padding; those pixels are dropped.
class RleDecoder {
public:
    // Keeps references to the header and palette, which must outlive the decoder; decode_bmp uses
    // it as a temporary within one statement. The picture starts filled with entry 0, which is the
    // colour skipped pixels keep. padded_width_ is the pixel count of a padded row: a width of 5
    // at 4 bits has a 4-byte stride, so runs may reach 8 pixels.
    RleDecoder(Bytes data, const Header& h, const std::vector<Colour>& palette)
        : data_(data), h_(h), palette_(palette), width_(h.width), rows_(h.height),
          padded_width_(std::int64_t(row_stride(std::uint64_t(h.width), h.bit_count) * 8 / h.bit_count)),
          picture_(int(h.width), int(h.height), palette[0])
    {
    }

    // Reads codes two bytes at a time. A non-zero first byte is a run of that many pixels from the
    // second byte. After a zero, 0 ends a line, 1 ends the picture, 2 moves by a delta, and 3 to
    // 255 start that many literal pixels. Data that ends before the end code throws from next.
    Picture run()
    {
        for (;;) {
            const unsigned count = next();
            const unsigned value = next();
            if (count > 0)
                encoded_run(count, value);
            else if (value == 0)
                end_of_line();
            else if (value == 1)
                return std::move(picture_);
            else if (value == 2)
                delta();
            else
                absolute_run(value);
        }
    }

private:
    unsigned next()
    {
        if (pos_ >= data_.size())
            invalid(BmpFault::too_short, "the compressed pixel data is cut short");
        return data_[pos_++];
    }

    // Refuses a run when the row is past the last one, where an end of line after the last row
    // leaves it, or when the run would end beyond the padded row.
    void check_room(unsigned count) const
    {
        if (y_ >= rows_ || x_ + std::int64_t(count) > padded_width_)
            invalid(BmpFault::bad_data, "the compressed pixel data runs past the edge of the picture");
    }

    void put(unsigned index)
    {
        if (index >= palette_.size())
            bad_index(index, palette_.size());
        picture_.set_pixel(int(x_++), picture_row(h_, y_, rows_), palette_[index]);
    }

    // One byte gives one RLE8 pixel or two RLE4 pixels, high nibble first.
    unsigned pixel_of(unsigned byte, unsigned i) const
    {
        // Example: an RLE4 run of 3 with byte 0x5A gives indices 5, 10, 5, the nibbles in turn.
        if (h_.bit_count == 8)
            return byte;
        return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
    }

    void encoded_run(unsigned count, unsigned value)
    {
        check_room(count);
        for (unsigned i = 0; i < count; ++i)
            put(pixel_of(value, i));
    }

    void absolute_run(unsigned count)
    {
        check_room(count);
        const unsigned per_byte = h_.bit_count == 8 ? 1 : 2;
        // Example at 4 bits: 5 literal pixels take 3 bytes, and since that count is odd one
        // padding byte follows.
        const unsigned byte_count = (count + per_byte - 1) / per_byte;
        unsigned byte = 0;
        for (unsigned i = 0; i < count; ++i) {
            if (i % per_byte == 0)
                byte = next();
            put(pixel_of(byte, i));
        }
        if (byte_count % 2 != 0)
            next(); // runs are padded to a 16-bit boundary
    }

    // The row may land on rows_ itself, after which only the end code is accepted; going further
    // throws.
    void end_of_line()
    {
        x_ = 0;
        if (++y_ > rows_)
            invalid(BmpFault::bad_data, "the compressed pixel data runs past the last row");
    }

    // Both offsets are unsigned bytes, so the position only moves forward. The point may rest on
    // the right edge, where x equals the width, or at the start of the row after the last, but
    // nowhere beyond.
    void delta()
    {
        x_ += next();
        y_ += next();
        if (x_ > width_ || y_ > rows_ || (y_ == rows_ && x_ > 0))
            invalid(BmpFault::bad_data, "the compressed pixel data moves past the edge of the picture");
    }

    Bytes data_;
    const Header& h_;
    const std::vector<Colour>& palette_;
    std::int64_t width_;
    std::int64_t rows_;
    std::int64_t padded_width_;
    Picture picture_;
    // The next code byte in data_, which begins at the pixel data offset.
    std::size_t pos_ = 0;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0; // stored row, bottom row first
};

// Coded runs give at most 255 pixels for two bytes; deltas, line ends and an early end can skip
// more, so blank areas get 8 times that. Without a bound, 5 KB of codes made a 629 MB picture.
constexpr std::uint64_t max_rle_pixels_per_byte = 1024;

// Example: 5000 bytes of codes allow at most 5,120,000 pixels, so a 3000 x 3000 picture of
// 9,000,000 pixels is refused before the decoder allocates it. The product fits in 64 bits because
// both sides are positive 32-bit values.
void check_rle_size(const Header& h, std::uint64_t data_bytes)
{
    const std::uint64_t pixels = std::uint64_t(h.width) * std::uint64_t(h.height);
    if (pixels > max_rle_pixels_per_byte * data_bytes)
        invalid(BmpFault::too_short, std::to_string(data_bytes) + " bytes of compressed pixel data cannot describe a " +
                                         std::to_string(h.width) + " x " + std::to_string(h.height) + " picture");
}

// Runs before the table and the rows are read, so the table's room and the data's length cannot go
// negative in their unsigned arithmetic.
void check_data_offset(Bytes bytes, const Header& h, std::uint64_t headers_end)
{
    if (h.data_offset < headers_end)
        invalid(BmpFault::bad_header, "the pixel data offset " + std::to_string(h.data_offset) +
                                          " points inside the headers");
    if (h.data_offset > bytes.size())
        cut_short("the file is", h.data_offset, bytes.size());
}

// ---- Writing ----

std::vector<Colour> build_palette(const Picture& picture, std::unordered_map<std::uint32_t, std::uint8_t>& index)
{
    // Colours enter the table in the order the pixels first show them, and index maps each value
    // to its entry. The 257th distinct colour throws, so every entry fits in a byte.
    std::vector<Colour> palette;
    for (Colour c : picture.pixels()) {
        if (index.contains(c.value))
            continue;
        if (palette.size() == 256)
            unsupported("a picture of more than 256 colours cannot be saved with 8 bits per pixel");
        index.emplace(c.value, std::uint8_t(palette.size()));
        palette.push_back(c);
    }
    return palette;
}

void write_headers(std::vector<std::uint8_t>& out, const Picture& picture, unsigned bit_count,
                   std::uint32_t palette_size)
{
    // The image size counts padded rows, and the pixels start right after the 40-byte header and 4
    // bytes per table entry. Example: 100 x 10 at 24 bits with no table gives a stride of 300, an
    // image size of 3000, an offset of 54 and a file size of 3054.
    const std::uint32_t image_size = std::uint32_t(row_stride(std::uint64_t(picture.width()), bit_count)) *
                                     std::uint32_t(picture.height());
    const std::uint32_t data_offset = file_header_size + info_header_size + 4 * palette_size;
    out.push_back('B');
    out.push_back('M');
    put32(out, data_offset + image_size);
    put32(out, 0); // two reserved 16-bit fields
    put32(out, data_offset);

    put32(out, info_header_size);
    put32(out, std::uint32_t(picture.width()));
    put32(out, std::uint32_t(picture.height())); // positive: bottom row first
    put16(out, 1);                               // planes
    put16(out, std::uint16_t(bit_count));
    put32(out, bi_rgb);
    put32(out, image_size);
    // Written as the picture holds it, so values that decode_bmp read are written back.
    put32(out, std::uint32_t(picture.resolution.x));
    put32(out, std::uint32_t(picture.resolution.y));
    put32(out, palette_size); // colours used
    put32(out, 0);            // colours important: all
}

// Writes one row at `out`, padding included, and returns the byte after it.
std::uint8_t* write_row(std::uint8_t* out, std::span<const Colour> row, BmpDepth depth,
                        const std::unordered_map<std::uint32_t, std::uint8_t>& index, std::size_t stride)
{
    // The end is fixed from the stride first, so whatever the depth writes, the rest up to the end
    // is zeroed as padding.
    std::uint8_t* const end = out + stride;
    if (depth == BmpDepth::rgb24) {
        pack_bgr(row.data(), row.size(), out);
        out += 3 * row.size();
    } else if (depth == BmpDepth::rgb32) {
        // Each pixel becomes the bytes blue, green, red and 0, since swap_red_blue leaves the top
        // byte clear.
        for (Colour c : row) {
            store_word(out, swap_red_blue(c.value));
            out += 4;
        }
    } else {
        // build_palette indexed every colour of this same picture, so each lookup finds its entry.
        for (Colour c : row)
            *out++ = index.at(c.value);
    }
    std::fill(out, end, std::uint8_t(0));
    return end;
}

} // namespace

Picture decode_bmp(std::span<const std::uint8_t> bytes)
{
    Picture picture;
    decode_bmp(bytes, picture);
    return picture;
}

// Replaces the whole picture: read_rows remakes it and the run-length path assigns a new one, and
// the resolution is copied last.
void decode_bmp(std::span<const std::uint8_t> bytes, Picture& picture)
{
    const std::uint32_t data_offset = read_file_header(bytes);
    Header h = read_info_header(bytes);
    // read_info_header builds a fresh Header, so the offset from the file header is set after it.
    h.data_offset = data_offset;
    check_dimensions(h);
    check_compression(h);
    check_bit_count(h.bit_count);

    RowFormat format;
    format.bit_count = h.bit_count;
    // The masks must be read before the offset check, since masks after a 40-byte header move
    // where the headers end.
    const std::uint64_t headers_end = read_masks(bytes, h);
    check_data_offset(bytes, h, headers_end);
    if (h.bit_count <= 8)
        format.palette = read_palette(bytes, h, headers_end);
    else if (h.bit_count != 24)
        format.channels = channels_from_masks(h);

    const bool rle = h.compression == bi_rle8 || h.compression == bi_rle4;
    // The size bound runs before the decoder builds its width x height picture.
    if (rle)
        check_rle_size(h, bytes.size() - h.data_offset);
    if (rle)
        picture = RleDecoder(bytes.subspan(h.data_offset), h, format.palette).run();
    else
        read_rows(bytes, h, format, picture);
    picture.resolution = h.resolution;
}

namespace {

// The headers and the colour table of a picture about to be written, after the checks that it
// can be; `index` gets each palette colour's entry.
std::vector<std::uint8_t> file_head(const Picture& picture, BmpDepth depth,
                                    std::unordered_map<std::uint32_t, std::uint8_t>& index)
{
    // Empty and oversized pictures are refused before any bytes are built. Only palette8 fills
    // index; the other depths leave it empty.
    if (picture.width() <= 0 || picture.height() <= 0)
        unsupported("a picture with no pixels cannot be saved");
    if (picture.width() > max_bmp_side || picture.height() > max_bmp_side)
        throw BmpError(BmpFault::too_large, "the picture is too large to save as a bitmap");
    const std::vector<Colour> palette =
        depth == BmpDepth::palette8 ? build_palette(picture, index) : std::vector<Colour>{};
    std::vector<std::uint8_t> head;
    write_headers(head, picture, unsigned(depth), std::uint32_t(palette.size()));
    for (Colour c : palette) {
        head.push_back(c.blue());
        head.push_back(c.green());
        head.push_back(c.red());
        // Table entries are blue, green, red, 0, the layout read_palette reads after a 40-byte
        // header.
        head.push_back(0);
    }
    return head;
}

} // namespace

FileBytes encode_bmp(const Picture& picture, BmpDepth depth)
{
    std::unordered_map<std::uint32_t, std::uint8_t> index;
    const std::vector<std::uint8_t> head = file_head(picture, depth, index);
    // unsigned(depth) is used as the bits per pixel here and in file_head.
    const std::size_t stride = std::size_t(row_stride(std::uint64_t(picture.width()), unsigned(depth)));
    // Sized without clearing: the rows write every byte, padding included.
    FileBytes out(head.size() + stride * std::size_t(picture.height()));
    std::uint8_t* at = std::copy(head.begin(), head.end(), out.data());
    // Rows go out bottom first, to match the positive height in the header.
    for (int y = picture.height() - 1; y >= 0; --y)
        at = write_row(at, picture.row(y), depth, index, stride);
    return out;
}

// The sink receives the same bytes as encode_bmp, the head first and then the rows in parts. Each
// span points into a buffer that the next part overwrites, so the sink must use or copy it before
// returning.
void encode_bmp_parts(const Picture& picture, BmpDepth depth,
                      const std::function<void(std::span<const std::uint8_t>)>& sink)
{
    std::unordered_map<std::uint32_t, std::uint8_t> index;
    sink(file_head(picture, depth, index));
    // Rows through a buffer of half a megabyte that stays in the cache while the system copies
    // from it. Each write costs a call into the file system: parts of 16 KiB made saving the
    // window's picture 2.5 times the plain write of its bytes, 64 KiB 2.0, 512 KiB 1.85.
    const std::size_t stride = std::size_t(row_stride(std::uint64_t(picture.width()), unsigned(depth)));
    // Example: a width of 640 at 24 bits gives a stride of 1920, so 524288 / 1920 = 273 rows and
    // parts of 524,160 bytes. A row wider than half a megabyte makes each part a single row.
    const std::size_t rows_per_part = std::max<std::size_t>(1, (std::size_t(512) << 10) / stride);
    // Not cleared first: each row writes every byte of its stride, padding included, and clearing
    // half a megabyte cost 5 % of a save.
    const std::size_t part_size = stride * rows_per_part;
    const std::unique_ptr<std::uint8_t[]> part(new std::uint8_t[part_size]);
    std::size_t filled = 0;
    for (int y = picture.height() - 1; y >= 0; --y) {
        write_row(part.get() + filled, picture.row(y), depth, index, stride);
        filled += stride;
        // The last part, reached at y = 0, is sent however full it is.
        if (filled == part_size || y == 0) {
            sink(std::span(part.get(), filled));
            filled = 0;
        }
    }
}

} // namespace boardmime
