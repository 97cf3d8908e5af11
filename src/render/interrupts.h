#pragma once

#include <memory>
#include <mutex>

namespace boardmime {

// Ctrl+C (SIGINT), SIGTERM and SIGHUP for boardmime-render: a run's files and its manifest must
// agree whenever it ends. No handler runs inside the interrupted code: the signals are blocked in
// every thread and taken by a thread of their own, which waits until no picture is being written,
// then ends the process by the same signal, so that the exit status is the signal's (130 for
// Ctrl+C). A signal that was ignored when the program started (nohup, a background job of a
// shell without job control) stays ignored.
class Interrupts {
public:
    // Must be made before any other thread starts, so that each inherits the blocked signals.
    Interrupts();

    // Held while a picture's files and its manifest row are written: an interrupt waits for it.
    // Once an interrupt has come, this never returns; the process is ending.
    std::unique_lock<std::mutex> hold() const;

private:
    struct State;
    // Shared with the waiting thread, which outlives any owner when the program exits normally.
    std::shared_ptr<State> state_;
};

} // namespace boardmime
