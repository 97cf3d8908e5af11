#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace boardmime {

// What both bulk front ends do first with their parsed command line: a command line not
// understood ends the run with status 2 and a pointer to --help; --help and --version answer and
// end it with 0; a note on --jobs goes to standard error. Returns the status when the run ends
// here, nothing when it goes on. `Options` has `help`, `version` and `jobs_note`.
template <typename Options>
std::optional<int> answer_first(std::string_view program, const std::variant<Options, std::string>& parsed,
                                std::string_view usage, std::string_view version, std::ostream& out,
                                std::ostream& err)
{
    if (const auto* reason = std::get_if<std::string>(&parsed)) {
        err << program << ": " << *reason << "\nTry '" << program << " --help'.\n";
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        out << usage;
        return 0;
    }
    if (options.version) {
        out << program << ' ' << version << '\n';
        return 0;
    }
    if (!options.jobs_note.empty())
        err << program << ": " << options.jobs_note << '\n';
    return std::nullopt;
}

} // namespace boardmime
