#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace boardmime {

// A failure to show to the user as it stands: the message names the file
// or says what is wrong.
class UserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What to tell the user about a failure that stopped a command: a UserError as it stands, a
// lack of memory as such, and anything else as an internal error with what it says of itself.
std::string failure_message(const std::exception_ptr& failure);

} // namespace boardmime
