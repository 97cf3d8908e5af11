#pragma once

#include "board/read_window.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace boardmime {

// The text resolutions the reader knows the window's text at: the unvaried picture's first.
inline constexpr int reader_text_dpis[] = {96, 120};

// The window's looks at each of reader_text_dpis, in that order, made on up to `threads` threads.
std::vector<WindowLooks> reader_looks(unsigned threads = 1);

// Reads a picture file in any format the reader takes, told apart by their first bytes: BMP
// (everything the window loads), PNG and JPEG. Throws UserError when the bytes are none of them or
// cannot be decoded, calling them "the file". With the looks at several text resolutions, the
// reading that fits best is kept: exact before warned before inconsistent, then the one that
// read more signs, then the earlier looks.
WindowReading read_picture_bytes(std::span<const std::uint8_t> bytes, std::span<const WindowLooks> looks);
inline WindowReading read_picture_bytes(std::span<const std::uint8_t> bytes, const WindowLooks& looks)
{
    return read_picture_bytes(bytes, std::span(&looks, 1));
}

// The same for a file. Throws UserError naming the file when it cannot be read or decoded, first
// saying what that means ("\"QX003.bmp\" is empty", "… is not a picture"), then the detail.
WindowReading read_picture_file(const std::filesystem::path& path, std::span<const WindowLooks> looks);
inline WindowReading read_picture_file(const std::filesystem::path& path, const WindowLooks& looks)
{
    return read_picture_file(path, std::span(&looks, 1));
}

// What a thread reading many files keeps from one to the next: the file's bytes and a BMP's
// picture are read into memory already in use rather than into a fresh, cleared megabyte or two.
struct ReadBuffers {
    std::vector<std::uint8_t> bytes;
    Picture picture;
};
// The same, reading into `buffers`.
WindowReading read_picture_file(const std::filesystem::path& path, std::span<const WindowLooks> looks,
                                ReadBuffers& buffers);

// The pictures one argument names: a file itself, or a folder's series in order, the unbroken
// QX001.bmp … run, then the QX001.png … run and the QX001.jpg … run, and nothing else of the folder. Throws UserError
// for a name that is neither, or a folder without a series.
std::vector<std::filesystem::path> pictures_named(const std::filesystem::path& argument);

// The table boardmime-read writes: its header and one row, each ending in '\n'.
std::string reading_header();
std::string reading_row(const std::string& file, const WindowReading& reading);

// One picture of a renderer's manifest and what the renderer drew on it.
struct ManifestEntry {
    std::size_t line = 0;
    std::filesystem::path picture; // joined to the manifest's folder
    std::string shown_name;        // as the manifest writes it
    std::string board;             // 64 cells, '?' for any
    char side = '?';
    std::string black = "?";
    std::string white = "?";
};

// Reads a manifest of boardmime-render. Throws UserError naming the file and the line that is wrong.
std::vector<ManifestEntry> read_manifest(const std::filesystem::path& path);

// How a reading differs from its manifest entry, in words; nothing when it matches: the board
// (a '?' on either side matches any cell), the side and the two counts, read exactly.
std::optional<std::string> difference(const ManifestEntry& entry, const WindowReading& reading);

} // namespace boardmime
