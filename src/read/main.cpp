#include "picture/error.h"
#include "read/cli.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // run_read reports its own failures; this is the last guard, so that nothing ends the run
    // through std::terminate without a word.
    try {
        return boardmime::run_read(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    } catch (...) {
        std::cerr << "boardmime-read: " << boardmime::failure_message(std::current_exception()) << '\n';
        return 1;
    }
}
