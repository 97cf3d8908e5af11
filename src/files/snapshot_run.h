#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace boardmime {

// The last number of the unbroken run QX001, QX002 … of snapshots with this extension (".bmp" or
// ".png") in the folder, or 0 when there is no QX001: the window's series rule for either format.
std::int32_t find_last_snapshot_with(const std::filesystem::path& folder, std::string_view extension);

} // namespace boardmime
