#pragma once
// The expected traces, one line per stage and seed:
//   STAGE SEED OUTCOME FRAMES HASH [HASH AFTER EACH 60 FRAMES...]
// with hashes as 16 hexadecimal digits; lines starting with # are comments.

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "WorldTrace.h"

namespace worldhash {

using TraceKey = std::pair<int, unsigned>;

void writeTrace(std::FILE* out, const WorldTrace& trace);
// False, with the reason in `error`, when the file cannot be read or a line is malformed.
bool readTraces(const std::string& path, std::map<TraceKey, WorldTrace>& traces, std::string& error);
// Empty when `actual` is `expected`; otherwise how they differ, naming the first second of play in
// which the worlds parted.
std::string compareTraces(const WorldTrace& expected, const WorldTrace& actual);

}  // namespace worldhash
