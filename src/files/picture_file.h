#pragma once

#include "files/atomic_write.h"
#include "picture/bmp.h"
#include "picture/picture.h"

#include <filesystem>
#include <span>
#include <string>

namespace boardmime {

// Loads a BMP file. Throws UserError naming the file and what is wrong with it.
Picture load_picture(const std::filesystem::path& path);

// What a BMP file that does not decode means, after the file as a message shows it (`shown`, as
// "\"QX003.bmp\""), then the decoder's detail: "\"QX003.bmp\" is empty: it holds no picture",
// "… is not a BMP picture: …", "… is a damaged BMP picture: the pixel data is cut short (…)".
std::string bmp_damage_message(const std::string& shown, std::span<const std::uint8_t> bytes, const BmpError& e);

// Writes a picture as a BMP file, never leaving a partial file behind.
// Returns false only for Placement::only_if_free when the name was taken meanwhile.
// Throws UserError naming the file, also when the picture cannot be encoded.
bool save_picture(const std::filesystem::path& path, const Picture& picture, BmpDepth depth, Placement placement,
                  Durability durability = Durability::flush_now);

} // namespace boardmime
