#pragma once

#include <stdexcept>
#include <string>

namespace boardmime {

// A failure to show to the user as it stands: the message names the file
// or says what is wrong.
class UserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace boardmime
