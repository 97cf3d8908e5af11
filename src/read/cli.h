#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace boardmime {

// The whole of boardmime-read after its program name: reads each picture or folder named, or the
// pictures of a manifest with --check, and writes the table (or the differences) on `out` and
// unreadable files on `err`. Returns the exit status: 0 when every picture is read exact (or
// matches its manifest), 1 otherwise or after a file that cannot be read, 2 for a command line
// it does not understand. With `error_is_terminal`, a long read keeps a line of progress on `err`.
int run_read(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
             bool error_is_terminal = false);

} // namespace boardmime
