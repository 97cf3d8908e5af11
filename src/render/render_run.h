#pragma once

#include "commands/render_positions.h"
#include "positions/archive.h"
#include "commands/ordered_pool.h"
#include "commands/progress.h"
#include "render/interrupts.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace boardmime {

// The rendering part of one boardmime-render run, from what the reader completes to the exit
// status. Pictures are drawn and encoded on the pool's threads; everything else happens here,
// in input order: messages, numbers and writes, the manifest and progress. So the files, the
// manifest and the messages are the same for every number of threads.
// The methods that queue or write return false after a write failure, which ends the run: a
// folder that refuses one write refuses the rest. Each row is written, and flushed, as soon as
// its picture's files have their names, so that whenever the run ends, killed or not, every row
// names files that exist and only the picture being written may lack its row.
class RenderRun {
public:
    // `renderer`, `progress` and `interrupts` must outlive the run; without `interrupts` (tests),
    // nothing waits for the writes. Messages go through `progress`, so that on a terminal they
    // stand above its line.
    RenderRun(Renderer& renderer, unsigned jobs, std::ostream& manifest, Progress& progress,
              const Interrupts* interrupts = nullptr);

    // Writes the manifest's header.
    bool start();
    // Queues each record and error the reader completed.
    bool add(const std::vector<InputItem>& items);
    // Queues a record's pictures, or the reason its game was not rendered; a whole game is
    // replayed (and its published score checked) first, so that a bad move leaves nothing of it
    // behind.
    bool add_record(const NamedRecord& named);
    // Queues a message for a bad line, reported in its turn among the pictures.
    bool add_message(std::string text);
    // Writes or reports everything queued.
    bool drain();
    // Reports a failure that stops the run, then what the run wrote before it; the exit status
    // becomes 1.
    void fail(const std::string& message);
    // Flushes every file written to disk; a failure is reported and makes the exit status 1.
    void flush();
    // 0 when every line rendered, 1 after a bad line, a taken move-data name or a failure.
    int exit_status() const { return status_; }

private:
    // A picture being drawn, or a message waiting for its turn.
    struct Pending {
        std::string message; // a bad line or game, when there is no picture
        std::size_t line = 0;
        std::string place;               // where messages point: "line 7", "WTH_2001.wtb game 12"
        std::string game;                // the manifest's name of the game, empty for a position
        std::optional<std::size_t> move; // a game's move number
        std::future<Renderer::Encoded> picture;
    };

    bool queue(Pending item);
    // Writes or reports the oldest pending item.
    bool finish_oldest();
    // The manifest's row for a picture written: its one place. False when it cannot be written.
    bool write_row(const Pending& item, const Renderer::Written& written);
    // Flushes the manifest; false, after saying so, when what was written did not reach it.
    bool flush_manifest();
    void report(const std::string& message);

    Renderer& renderer_;
    std::ostream& manifest_;
    Progress& progress_;
    const Interrupts* interrupts_;
    // For the word on what was written when a failure stops the run.
    std::size_t pictures_written_ = 0;
    // Pictures handed to the pool, each numbered by its place in the input.
    std::uint64_t pictures_queued_ = 0;
    std::string last_snapshot_;
    // Enough to keep every thread busy while the oldest picture is written.
    std::size_t in_flight_;
    int status_ = 0;
    OrderedPool<Renderer::Encoded, Renderer::Workspace> pool_;
    std::deque<Pending> pending_;
};

} // namespace boardmime
