#pragma once
// Tiled itself, run headless, as the oracle for how a TMX map reads: `tiled --export-map`.

#include <string>
#include <vector>

namespace wexolo_test {

// The path of the `tiled` program on PATH; empty when Tiled is not installed.
std::string tiledProgram();

// `tiled [options] --export-map format source target` with Qt's offscreen platform; false, with the
// command and Tiled's own output in `error`, when Tiled fails.
bool tiledExport(const std::string& format, const std::string& source, const std::string& target,
                 const std::vector<std::string>& options, std::string& error);

// Copies the folder `from` with everything in it to `to` (created), unpacking every `NAME.gz` as NAME:
// Tiled's example maps and tilesets ship gzipped. False, with the reason in `error`, on failure.
bool copyTreeUnpacked(const std::string& from, const std::string& to, std::string& error);

}  // namespace wexolo_test
