#include "commands/failure.h"
#include "read/cli.h"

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
    try {
        return boardmime::run_read(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                                   ::isatty(STDERR_FILENO) == 1);
    } catch (...) {
        std::cerr << "boardmime-read: " << boardmime::failure_message(std::current_exception()) << '\n';
        return 1;
    }
}
