/*
 * Program entry: passes the command-line arguments to run_application and returns its result as
 * the exit status.
 */
#include "ui/Application.h"

int main(int argc, char* argv[])
{
    return boardmime::run_application(argc, argv);
}
