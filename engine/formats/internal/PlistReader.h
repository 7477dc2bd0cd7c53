#pragma once
// Apple XML property lists as Value trees: dict -> ValueMap, array -> ValueVector, string, integer
// (int; beyond its range double), real (double), true/false, data (the decoded bytes as a string),
// date (its text). Both Apple DOCTYPEs, a missing version and XML entities are accepted.

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// The root value of a property list in memory. Never logs: callers put the file name and their own
// module in the one error line, using the short reason left in `error`.
bool parsePlist(const char* data, size_t size, Value& root, std::string& error);

// The top-level dictionary of a file found through FileUtils. An empty map and one logged
// "plist: FILE: reason" line when the file is missing, malformed or its root is not a dictionary.
ValueMap readPlistDictionary(const std::string& file);
// As above for text already in memory; `name` only labels the error line.
ValueMap readPlistDictionaryFromMemory(const char* data, size_t size, const std::string& name);

}  // namespace engine
