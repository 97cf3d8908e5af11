#pragma once

#include "commands/program.h"

#include <string>

namespace boardmime {

// What the window says of the series: the snapshot the picture is and where it stands in the
// series as last searched ("QX005.bmp, 5 of 6"), ", edited" once the picture was changed since,
// or how many snapshots there are when the picture is none of them. It names no file that was
// not loaded or saved, and looks at no file itself. Numbers stay with their words: the spaces
// between them do not break.
std::string series_status(const Program& program);

} // namespace boardmime
