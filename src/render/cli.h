#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace boardmime {

// The whole of boardmime-render after its program name: reads positions from the named file or
// `in`, renders each into the output folder, lists what it wrote on `out` and reports bad lines,
// failures and progress on `err`. Returns the exit status: 0 when every line rendered, 1 after a
// bad line or a failure, 2 for a command line it does not understand. With `input_is_terminal`,
// reading `in` starts with a word on `err` on how to end the input. With `error_is_terminal`,
// progress is one line rewritten in place on `err` rather than a line every 100 pictures.
int run_render(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err,
               bool input_is_terminal = false, bool error_is_terminal = false);

} // namespace boardmime
