#pragma once
// The page's switches, read from the query of its address ("?stage=12&fast&trace=host"):
//   stage=N      start in stage N (1 to 50) with its help picture, locked or not
//   script=FILE  play the timed input in FILE, a file served beside the page (a plain name)
//   fast         run frames as fast as the page can instead of 60 a second
//   trace=host   print every call to the phone's host to the console as "host: name(args)"
//   frames=N     stop after N frames and print "wexolo: done"
// A pure function over the text, so that the page and the tests read it alike.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wexolo {

struct PageOptions {
    std::optional<int> stage;
    std::string scriptFile;  // empty without one
    bool fast = false;
    bool traceHost = false;
    std::optional<uint32_t> frames;
};

struct PageOptionsResult {
    PageOptions options;
    std::string error;  // what is wrong with the query; empty when it is good
    bool ok() const { return error.empty(); }
};

// `query` with or without its leading '?'; names and values are percent-decoded.
PageOptionsResult parsePageOptions(std::string_view query);

// True for a file name the page may fetch beside itself: letters, digits, '.', '_' and '-', not
// starting with '.', so that no query can reach another folder or site.
bool isPlainFileName(std::string_view name);

}  // namespace wexolo
