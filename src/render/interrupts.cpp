#include "render/interrupts.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace boardmime {

struct Interrupts::State {
    std::mutex writing;
    std::condition_variable never;
    // Set before the waiting thread takes `writing`, so that the run, which takes it for every
    // picture, cannot keep it from that thread.
    std::atomic<bool> interrupted = false;
};

namespace {

[[noreturn]] void end_by(int signal_number)
{
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal_number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal_number); // sent to this thread, where it is no longer blocked: the process ends
    ::_exit(128 + signal_number);
}

} // namespace

Interrupts::Interrupts() : state_(std::make_shared<State>())
{
    sigset_t watched;
    ::sigemptyset(&watched);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            ::sigaddset(&watched, signal_number);
    }
    if (::sigisemptyset(&watched))
        return;
    ::pthread_sigmask(SIG_BLOCK, &watched, nullptr);
    // Detached: it waits for as long as the process lives, and a normal exit simply ends it.
    try {
        std::thread([state = state_, watched] {
            int signal_number = 0;
            while (::sigwait(&watched, &signal_number) != 0) {
            }
            state->interrupted = true;
            const std::lock_guard finished(state->writing);
            end_by(signal_number);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to take them: the signals end the program at once, as they always did.
        ::pthread_sigmask(SIG_UNBLOCK, &watched, nullptr);
    }
}

std::unique_lock<std::mutex> Interrupts::hold() const
{
    std::unique_lock lock(state_->writing);
    // Waiting here hands `writing` to the thread that ends the process.
    state_->never.wait(lock, [this] { return !state_->interrupted.load(); });
    return lock;
}

} // namespace boardmime
