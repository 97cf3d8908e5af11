#pragma once

#include "files/atomic_write.h"
#include "picture/bmp.h"
#include "picture/picture.h"

#include <filesystem>

namespace boardmime {

// Loads a BMP file. Throws UserError naming the file and what is wrong with it.
Picture load_picture(const std::filesystem::path& path);

// Writes a picture as a BMP file, never leaving a partial file behind.
// Returns false only for Placement::only_if_free when the name was taken meanwhile.
// Throws UserError naming the file, also when the picture cannot be encoded.
bool save_picture(const std::filesystem::path& path, const Picture& picture, BmpDepth depth, Placement placement,
                  Durability durability = Durability::flush_now);

} // namespace boardmime
