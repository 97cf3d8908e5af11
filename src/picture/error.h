#pragma once

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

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

// Text from outside (a pasted value, a line of a file, an argument) as a message quotes it: in
// double quotes, cut after its first `limit` characters and then followed by its length, as in
// "GGGG…" (1 048 576 characters), so that no input makes a huge message. Characters count UTF-8
// sequences; a control byte, or a byte that is no part of one, shows as \xNN.
std::string quoted_excerpt(std::string_view text, std::size_t limit = 40);

// The same without the quotes, for a value a message shows in brackets of its own, as in
// GM[GGGG… (1 048 576 characters)].
std::string excerpt(std::string_view text, std::size_t limit = 40);

// One character of outside text in single quotes, as 'é', or a lone byte as '\xC3': the UTF-8
// sequence that starts at `at`, which must be inside `text`.
std::string quoted_character(std::string_view text, std::size_t at);

// The length in bytes of the UTF-8 sequence at `at`, or 0 when a lone byte starts there.
std::size_t utf8_length(std::string_view text, std::size_t at);

// How many characters the bytes before `at` make: whole UTF-8 sequences count one, any other byte one.
std::size_t characters_before(std::string_view text, std::size_t at);

// 1048576 as "1 048 576".
std::string grouped_number(std::size_t n);

} // namespace boardmime
