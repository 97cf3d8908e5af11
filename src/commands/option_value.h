#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace boardmime {

// The value of a command-line option given as "--name VALUE" or "--name=VALUE", moving `i` past
// it; nothing when `arguments[i]` is not that option; `missing` when the value is. Both bulk front
// ends read their options with it, so both take the same spellings.
inline std::optional<std::string> option_value(const std::vector<std::string>& arguments, std::size_t& i,
                                               std::string_view name, bool& missing)
{
    const std::string& argument = arguments[i];
    if (argument == name) {
        missing = ++i == arguments.size();
        return missing ? std::string() : arguments[i];
    }
    if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=')
        return argument.substr(name.size() + 1);
    return std::nullopt;
}

// A number from `lowest` to `highest`, the whole text in decimal (whole for an integer type);
// nothing otherwise, and nothing for a sign or a "nan".
template <typename T>
std::optional<T> number_named(std::string_view text, T lowest, T highest)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size() ||
        !(value >= lowest) || !(value <= highest))
        return std::nullopt;
    return value;
}

// The most threads --jobs starts: four a core. More are no faster, and each holds pictures in
// memory (--jobs 100000 once took 1.7 GB against 21.5 MB at --jobs 2).
inline unsigned most_jobs() { return 4 * std::max(1u, std::thread::hardware_concurrency()); }

// The threads "--jobs N" starts, and a note for standard error when N was more than `limit` and
// was reduced to it (empty otherwise); nothing when N is not a number of 1 or more.
struct Jobs {
    unsigned count = 1;
    std::string note;
};
inline std::optional<Jobs> jobs_named(std::string_view text, unsigned limit = most_jobs())
{
    unsigned long long asked = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), asked);
    if (end != text.data() + text.size() || text.empty() ||
        (error != std::errc() && error != std::errc::result_out_of_range) || (error == std::errc() && asked < 1))
        return std::nullopt;
    if (error == std::errc() && asked <= limit)
        return Jobs{unsigned(asked), {}};
    return Jobs{limit,
                "--jobs " + std::string(text) + " is more than four threads a core; using " + std::to_string(limit)};
}

} // namespace boardmime
