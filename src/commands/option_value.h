#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

} // namespace boardmime
