#include "commands/failure.h"
#include "render/cli.h"

#include <iostream>
#include <malloc.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Each position allocates and frees a few megabytes of pictures and file bytes; keeping that
    // memory instead of handing it back to the system and faulting it in again halves the time.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    std::ios::sync_with_stdio(false);
    // run_render reports its own failures; this is the last guard, so that nothing ends the run
    // through std::terminate without a word.
    try {
        return boardmime::run_render(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr,
                                     ::isatty(STDIN_FILENO) == 1, ::isatty(STDERR_FILENO) == 1);
    } catch (...) {
        std::cerr << "boardmime-render: " << boardmime::failure_message(std::current_exception()) << '\n';
        return 1;
    }
}
