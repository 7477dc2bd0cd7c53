#pragma once
// The include rules of the engine and of the game, read from the "## Layers" tables of their READMEs:
// a file includes its own layer's headers (its own folder's only, where folders share a layer) and
// those of lower layers; no headers include each other in a cycle; every quoted include names a file
// of the tree or of the engine; the engine's internal headers (a module's internal/ folder) are
// included by the engine's own files only, and never by a public header.

#include <string>
#include <vector>

namespace layers {

// Every breach under `engineDir` (the folder holding README.md and one folder per module), one line
// each, naming the file, the include and the rule it breaks; empty when the tree follows the table.
std::vector<std::string> findLayerBreaches(const std::string& engineDir);

// The same for the game under `gameDir`, whose README's table names folders or files ("Utils",
// "Game/World", "GameApplication", "Navigation/Navigator.h"; the longest that matches a file holds).
// The game may include the engine's public headers.
std::vector<std::string> findGameLayerBreaches(const std::string& gameDir);

// Every quoted include of an engine internal header in the files under `dir` (a host, a tool).
std::vector<std::string> findInternalIncludes(const std::string& dir);

}  // namespace layers
