#pragma once

#include "commands/variation.h"
#include "positions/position.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace boardmime {

// One row of the manifest boardmime-render writes on standard output: a picture written.
struct ManifestRow {
    std::size_t line = 0;
    // A game's move number; nothing for a position.
    std::optional<std::size_t> move;
    std::string snapshot;
    // Nothing when the move data's name was taken.
    std::optional<std::string> move_data;
    // What the recount read from the saved picture and the side to move it shows.
    Position position;
    int black = 0;
    int white = 0;
    // What finds the picture's game again in the input ("WTH_2001.wtb game 12: ..."); empty for
    // a position.
    std::string game;
    // The choices made for the snapshot and the window's top-left in it.
    Variation variation;
    // The SHA-256 of the snapshot file written.
    std::string sha256;
};

// The header: the columns' names, tab-separated.
void write_manifest_header(std::ostream& out);

// A row, tab-separated, "-" for a missing move number, move data or game, and for a choice not
// made; the pointer as "x,y", its tip in the picture.
void write_manifest_row(std::ostream& out, const ManifestRow& row);

} // namespace boardmime
