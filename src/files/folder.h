#pragma once

#include <filesystem>

namespace boardmime {

// Checks that `path` names a folder the program can list, read and write in.
// Throws UserError naming it and saying what is wrong.
void check_working_folder(const std::filesystem::path& path);

} // namespace boardmime
