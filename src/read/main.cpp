#include "commands/failure.h"
#include "read/cli.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <malloc.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Each picture allocates and frees a megabyte or two; keeping that memory instead of handing
    // it back to the system and faulting it in again saves time on every picture, as in
    // boardmime-render.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    std::ios::sync_with_stdio(false);
    // run_read reports its own failures; this is the last guard, so that nothing ends the run
    // through std::terminate without a word.
    int status = 1;
    try {
        status = boardmime::run_read(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                                     ::isatty(STDERR_FILENO) == 1);
    } catch (...) {
        std::cerr << "boardmime-read: " << boardmime::failure_message(std::current_exception()) << '\n';
    }
    // A table that did not reach standard output (a full disk, a closed pipe) is a failure.
    errno = 0;
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "boardmime-read: Cannot write standard output"
                  << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
        status = 1;
    }
    std::cerr.flush();
    return std::cerr ? status : 1;
}
