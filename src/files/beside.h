#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace boardmime {

// The file called `name`, in any case, in the folder that holds `path`: "WTHOR.JOU" finds
// wthor.jou. Nothing when there is none or the folder cannot be listed.
std::optional<std::filesystem::path> file_beside(const std::filesystem::path& path, std::string_view name);

} // namespace boardmime
