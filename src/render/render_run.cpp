/*
 * Turns the reader's records and errors into pictures and manifest rows, keeping input order while
 * the encoding runs on the pool. Each record is replayed into positions, and each position becomes
 * a Pending item whose future the pool fills; messages become Pending items with no future. Items
 * wait in a deque that is emptied from the front once more than in_flight_ are waiting, so files,
 * rows and messages come out in the order they were added. Every failure path goes through fail,
 * and every message goes through report, which sets the exit status.
 */
#include "render/render_run.h"

#include "commands/failure.h"
#include "render/manifest.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <ostream>
#include <utility>

namespace boardmime {

namespace {

// Which position a message is about: where its record is ("line 7", "WTH_2001.wtb game 12"), and
// its move in a game.
std::string position_named(const std::string& place, const std::optional<std::size_t>& move)
{
    return place + (move ? ", move " + std::to_string(*move) : std::string());
}

} // namespace

RenderRun::RenderRun(Renderer& renderer, unsigned jobs, std::ostream& manifest, Progress& progress,
                     const Interrupts* interrupts)
    : renderer_(renderer), manifest_(manifest), progress_(progress), interrupts_(interrupts),
      in_flight_(4 * std::size_t(jobs)), pool_(jobs)
{
}

bool RenderRun::start()
{
    write_manifest_header(manifest_);
    return flush_manifest();
}

bool RenderRun::add(const std::vector<InputItem>& items)
{
    for (const auto& item : items) {
        const auto* bad = std::get_if<InputError>(&item);
        // An item is either an InputError or a NamedRecord, so the get in the other branch cannot
        // throw; the first false stops the loop and leaves the rest unqueued.
        if (!(bad ? add_message(bad->message) : add_record(std::get<NamedRecord>(item))))
            return false;
    }
    return true;
}

bool RenderRun::add_record(const NamedRecord& named)
{
    // The whole record is replayed before anything is queued, so a bad move queues one message and
    // no pictures.
    auto positions = play(named);
    if (const auto* bad = std::get_if<std::string>(&positions))
        return add_message(*bad + "; the game was not rendered");
    auto& all = std::get<std::vector<Position>>(positions);
    for (std::size_t move = 0; move < all.size(); ++move) {
        Pending item;
        item.line = named.record.line;
        item.place = named.place;
        item.game = named.game;
        // Only a game's pictures carry a move number; a single position leaves move empty, so its
        // messages name only its place.
        if (named.record.kind == Record::Kind::game)
            item.move = move;
        const Banner banner = renderer_.banner_for(move, all.size());
        // Each thread draws on its own board, kept from one picture to the next.
        item.picture = pool_.submit(
            [&renderer = renderer_, position = std::move(all[move]), banner, number = pictures_queued_++](
                Renderer::Workspace& work) { return renderer.encode(position, banner, number, work); });
        if (!queue(std::move(item)))
            return false;
    }
    return true;
}

bool RenderRun::add_message(std::string text)
{
    Pending item;
    item.message = std::move(text);
    return queue(std::move(item));
}

bool RenderRun::queue(Pending item)
{
    pending_.push_back(std::move(item));
    // Finishing the oldest waits on its future, which blocks until the pool has encoded it; the
    // newer items keep encoding meanwhile.
    while (pending_.size() > in_flight_)
        if (!finish_oldest())
            return false;
    return true;
}

bool RenderRun::drain()
{
    while (!pending_.empty())
        if (!finish_oldest())
            return false;
    return true;
}

bool RenderRun::finish_oldest()
{
    Pending item = std::move(pending_.front());
    pending_.pop_front();
    // A message item has a default-constructed future, which is not valid, so it is reported here
    // in its place among the pictures.
    if (!item.picture.valid()) {
        report(item.message);
        return true;
    }
    Renderer::Written written;
    try {
        // get rethrows any exception from the encoding, which the catch turns into a stopping
        // failure named by place and move.
        const Renderer::Encoded encoded = item.picture.get();
        // An interrupt waits until this picture's files and its row are written.
        const auto writing = interrupts_ ? interrupts_->hold() : std::unique_lock<std::mutex>();
        written = renderer_.place(encoded);
        ++pictures_written_;
        // The counts are updated before the row is written, so if the row fails, the stop message
        // still names this picture, whose files exist.
        last_snapshot_ = written.snapshot.filename().string();
        if (!write_row(item, written))
            return false;
    } catch (...) {
        fail(position_named(item.place, item.move) + ": " + failure_message(std::current_exception()));
        return false;
    }
    // The picture and its row are kept; the message only raises the exit status to 1.
    if (!written.move_data.written)
        report(item.place + ": " + written.move_data.path.filename().string() +
               " already exists and was left as it was; " + written.snapshot.filename().string() +
               " was written without its move data");
    if (written.boxes && !written.boxes->written)
        report(item.place + ": " + written.boxes->path.filename().string() + " already exists and was left as it was; " +
               written.snapshot.filename().string() + " was written without its boxes");
    progress_.picture_written();
    return true;
}

bool RenderRun::write_row(const Pending& item, const Renderer::Written& written)
{
    ManifestRow row{item.line,
                    item.move,
                    written.snapshot.filename().string(),
                    std::nullopt,
                    position_of(written.board_state, written.turn),
                    written.board_state.black_count,
                    written.board_state.white_count,
                    item.game,
                    written.variation,
                    written.sha256};
    if (written.move_data.written)
        row.move_data = written.move_data.path.filename().string();
    write_manifest_row(manifest_, row);
    return flush_manifest();
}

bool RenderRun::flush_manifest()
{
    // The stream keeps no reason; the failed write's errno is it.
    errno = 0;
    manifest_.flush();
    if (manifest_)
        return true;
    const int error = errno;
    fail(std::string("boardmime-render: Cannot write the manifest") +
         (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
    return false;
}

void RenderRun::fail(const std::string& message)
{
    report(message);
    // Files may be on disk already: say which, never that nothing was changed.
    if (pictures_written_ == 0)
        report("boardmime-render: stopped before writing any picture");
    else
        report("boardmime-render: stopped after writing " + std::to_string(pictures_written_) +
               (pictures_written_ == 1 ? " picture, " : " pictures, the last ") + last_snapshot_);
}

void RenderRun::flush()
{
    try {
        renderer_.flush();
    } catch (...) {
        // A flush failure does not stop anything further: it is reported and the exit status
        // becomes 1.
        report("boardmime-render: " + failure_message(std::current_exception()));
    }
}

void RenderRun::report(const std::string& message)
{
    progress_.note(message);
    // Every message, even one that changes nothing written, makes the exit status 1.
    status_ = 1;
}

} // namespace boardmime
