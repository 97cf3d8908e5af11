/*
 * Finds where the unbroken run of QX snapshots ends by testing QX001, QX002 and so on with stat
 * until one is not a regular file.
 */
#include "files/snapshot_run.h"

#include "files/snapshots.h"

#include <sys/stat.h>

namespace boardmime {

std::int32_t find_last_snapshot_with(const std::filesystem::path& folder, std::string_view extension)
{
    std::int32_t n = 0;
    struct stat info {};
    for (;;) {
        // With three-digit padding, 1 gives QX001 and 1000 gives QX1000.
        const std::filesystem::path path = folder / ("QX" + padded_number(n + 1, 3) + std::string(extension));
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return n;
        ++n;
    }
}

} // namespace boardmime
