#include "commands/failure.h"
#include "render/cli.h"
#include "render/interrupts.h"

#include <cerrno>
#include <cstring>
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
    // Before any thread starts, so that every thread leaves the signals to it.
    const boardmime::Interrupts interrupts;
    // run_render reports its own failures; this is the last guard, so that nothing ends the run
    // through std::terminate without a word.
    int status = 1;
    try {
        status = boardmime::run_render(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr,
                                       ::isatty(STDIN_FILENO) == 1, ::isatty(STDERR_FILENO) == 1, &interrupts);
    } catch (...) {
        std::cerr << "boardmime-render: " << boardmime::failure_message(std::current_exception()) << '\n';
    }
    // What is still buffered (the help, the version) must reach standard output too: a full disk
    // or a closed pipe there is a failure, not a silent success. A run's manifest has said so itself.
    errno = 0;
    std::cout.flush();
    if (!std::cout) {
        if (status == 0)
            std::cerr << "boardmime-render: Cannot write standard output"
                      << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
        status = 1;
    }
    std::cerr.flush();
    return std::cerr ? status : 1;
}
