/*
 * Finds a file beside another by a name compared without regard to ASCII case, trying the exact
 * spelling before listing the folder.
 */
#include "files/beside.h"

#include <algorithm>

namespace boardmime {

namespace {

bool same_name(std::string_view a, std::string_view b)
{
    // Only A to Z are folded, so any other byte, as in UTF-8 letters, must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::optional<std::filesystem::path> file_beside(const std::filesystem::path& path, std::string_view name)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code error;
    // An exact name first: the common case needs no listing.
    if (std::filesystem::is_regular_file(folder / name, error))
        return folder / name;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    // When several names differ only in case, the first one the listing yields wins, and listings
    // keep no fixed order.
    for (const auto& entry : entries)
        if (same_name(entry.path().filename().string(), name) && entry.is_regular_file(error))
            return entry.path();
    return std::nullopt;
}

} // namespace boardmime
