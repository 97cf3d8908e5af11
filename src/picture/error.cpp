/*
 * Turns failures and outside text into pieces of user messages. failure_message picks its wording
 * from the type of a stored exception. utf8_length checks one UTF-8 sequence, and
 * characters_before builds on it to count characters. append_character writes one character, or a
 * \xNN escape, and excerpt_parts uses it to build the cut text and its length note, which
 * quoted_excerpt and excerpt share. No state is kept between calls.
 */
#include "picture/error.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

namespace boardmime {

std::string failure_message(const std::exception_ptr& failure)
{
    try {
        // Rethrowing lets the catch clauses sort the failure by type. UserError and bad_alloc both
        // derive from std::exception, so they must be caught before it.
        std::rethrow_exception(failure);
    } catch (const UserError& e) {
        return e.what();
    } catch (const std::bad_alloc&) {
        return "There is not enough memory for this command; it was stopped.";
    } catch (const std::exception& e) {
        return std::string("Internal error: ") + e.what();
    } catch (...) {
        return "Internal error of an unknown kind.";
    }
}

std::size_t utf8_length(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned lowest = 0; // the smallest code point of that length: longer spellings are not UTF-8
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // This relies on `at` being inside `text`, so the subtraction cannot wrap.
    if (text.size() - at < length)
        return 0;
    // 0x7F >> length keeps only the lead byte's payload bits. For lead 0xE2 (length 3), the mask
    // is 0x0F and the start value is 0x2.
    unsigned code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // This rejects overlong spellings, values past Unicode and surrogates. For example, E0 80 80
    // decodes to 0, which is below 0x800, so it gives 0.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

namespace {

// The character at `at` as messages show it, and how many bytes it took.
std::size_t append_character(std::string& out, std::string_view text, std::size_t at)
{
    const std::size_t length = utf8_length(text, at);
    const auto byte = static_cast<unsigned char>(text[at]);
    // A lone byte or a control byte takes exactly one byte as \xNN, so a newline shows as \x0A.
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        out += escaped;
        return 1;
    }
    out += text.substr(at, length);
    return length;
}

} // namespace

std::size_t characters_before(std::string_view text, std::size_t at)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < at && i < text.size(); ++characters)
        i += std::max<std::size_t>(1, utf8_length(text, i));
    return characters;
}

std::string grouped_number(std::size_t n)
{
    // Appended digit by digit: inserting the spaces into the digits made GCC 12 warn falsely
    // (-Wrestrict) in optimised builds.
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 1048576 (7 digits), a space goes before index 1 (6 % 3 == 0) and before index 4,
        // giving "1 048 576".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

std::string quoted_character(std::string_view text, std::size_t at)
{
    std::string out = "'";
    append_character(out, text, at);
    return out + "'";
}

namespace {

// The shown part of an excerpt and, when it was cut, its length note.
std::pair<std::string, std::string> excerpt_parts(std::string_view text, std::size_t limit)
{
    std::string shown;
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size() && characters < limit) {
        at += append_character(shown, text, at);
        ++characters;
    }
    // When nothing was cut, there is no ellipsis and no length note.
    if (at == text.size())
        return {shown, ""};
    // Counted without copying: the rest may be megabytes.
    const std::size_t total = characters + characters_before(text.substr(at), text.size() - at);
    return {shown + "…", " (" + grouped_number(total) + " characters)"};
}

} // namespace

std::string quoted_excerpt(std::string_view text, std::size_t limit)
{
    const auto [shown, length] = excerpt_parts(text, limit);
    return "\"" + shown + "\"" + length;
}

std::string excerpt(std::string_view text, std::size_t limit)
{
    const auto [shown, length] = excerpt_parts(text, limit);
    return shown + length;
}

} // namespace boardmime
