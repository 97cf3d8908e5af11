#include "files/folder.h"

#include "picture/error.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace boardmime {

void check_working_folder(const std::filesystem::path& path)
{
    const std::string shown = "Cannot work in the folder \"" + path.string() + "\": ";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw UserError(shown + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        throw UserError(shown + "it is not a folder");
    // Listing needs read access, and opening the files in it search access.
    if (::access(path.c_str(), R_OK | X_OK) != 0)
        throw UserError(shown + std::strerror(errno));
}

} // namespace boardmime
