/*
 * Checks the quoted includes of a source tree against the numbered layer table in its README. Both
 * layer checks run alike: readLayers parses the table, sourceFiles lists the tree, quotedIncludes
 * scans each file, and layerBreach compares the layer numbers at the two ends of an include. On
 * the way they collect a graph from file to included headers, which findCycles searches once the
 * whole tree has been read. The check for internal includes needs no table and goes by the path
 * alone. Breaches are returned as text lines, in a stable order because the files are sorted.
 */
#include "LayerRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace layers {

namespace {

namespace fs = std::filesystem;

// The slash is part of the prefix, so "engineer/A.h" does not match, and cutting the prefix off
// "engine/scene/Node.h" leaves "scene/Node.h".
const std::string kEnginePrefix = "engine/";

// A file that cannot be opened reads as empty text, so a missing README ends as an empty layer
// table, which the callers report.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Entry -> layer number, from the rows "| <number> | `entry`, `entry` | ... |" of the README's
// "## Layers" section.
std::map<std::string, int> readLayers(const std::string& readme) {
    std::map<std::string, int> layers;
    std::istringstream lines(readme);
    std::string line;
    bool inSection = false;
    // A row such as "| 2 | `scene`, `app` | ..." gives 2 and the text of the second cell; the
    // table's heading and dash rows have no number and do not match.
    const std::regex row(R"(^\|\s*(\d+)\s*\|([^|]*)\|)");
    const std::regex entry("`([A-Za-z][A-Za-z0-9_./]*)`");
    while (std::getline(lines, line)) {
        // Each second-level heading opens or closes the section; a "### " heading does not begin
        // with "## " and leaves it as it was.
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## Layers";
            continue;
        }
        std::smatch match;
        if (!inSection || !std::regex_search(line, match, row))
            continue;
        const int layer = std::stoi(match[1]);
        const std::string entries = match[2];
        // One cell may list several entries, all given the row's number; an entry that appears in
        // two rows keeps the later one.
        for (std::sregex_iterator it(entries.begin(), entries.end(), entry), end; it != end; ++it)
            layers[(*it)[1]] = layer;
    }
    return layers;
}

struct Include {
    std::string target;  // as written between the quotes
    int line;
};

std::vector<Include> quotedIncludes(const std::string& source) {
    std::vector<Include> includes;
    std::istringstream lines(source);
    std::string line;
    // Only a line that starts with the directive counts, blanks aside: angle-bracket includes and
    // those behind // are passed over.
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (std::regex_search(line, match, include))
            includes.push_back({match[1], number});
    }
    return includes;
}

bool isHeader(const std::string& name) {
    return fs::path(name).extension() == ".h";
}

// Matches a whole folder name at any depth: "scene/internal/A.h" and "internal/A.h" do,
// "scene/internals/A.h" does not.
bool isInternal(const std::string& name) {
    return name.find("/internal/") != std::string::npos || name.rfind("internal/", 0) == 0;
}

// The sources and headers under `root`, sorted, as paths relative to it.
std::vector<std::string> sourceFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        // Paths are stored with forward slashes on every platform, as the layer lookups split and
        // compare them at '/'.
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(fs::relative(entry.path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The table's entry for `name`: the longest that is the file itself, its path without the extension,
// or a folder above it; empty when none is.
std::string entryOf(const std::map<std::string, int>& layers, const std::string& name) {
    // Lets an entry without an extension cover header and source alike: "Game/Ball" holds for
    // Game/Ball.h and Game/Ball.cpp.
    const std::string stem = (fs::path(name).parent_path() / fs::path(name).stem()).generic_string();
    std::string best;
    for (const auto& [entry, layer] : layers) {
        (void)layer;
        // The added slash keeps entry "Util" from claiming "Utils/A.h".
        const bool matches = name == entry || stem == entry || name.rfind(entry + "/", 0) == 0;
        // With entries "Game" and "Game/World", the file Game/World/A.h belongs to "Game/World".
        // Two different matches cannot tie, since each is a leading part of the same name.
        if (matches && entry.size() > best.size())
            best = entry;
    }
    return best;
}

// The layer rule for one include from `from` (entry, layer) to `to`; empty when it holds.
std::string layerBreach(const std::map<std::string, int>& layers, const std::string& from,
                        const std::string& to) {
    // Both entries must be in the table, since at() throws otherwise; the callers test this first.
    const int fromLayer = layers.at(from);
    const int toLayer = layers.at(to);
    if (toLayer > fromLayer)
        return from + " (layer " + std::to_string(fromLayer) + ") includes upwards, " + to + " (layer " +
               std::to_string(toLayer) + ")";
    // Equal numbers pass only within one entry. An include from layer 5 down to layer 2 passes
    // both tests.
    if (toLayer == fromLayer && to != from)
        return from + " and " + to + " share layer " + std::to_string(toLayer) +
               " and do not include each other";
    return std::string();
}

// Depth-first search over the include graph; a header reached again while on the path closes a cycle.
void findCycles(const std::map<std::string, std::vector<std::string>>& graph,
                std::vector<std::string>& breaches) {
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::string> reported;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        const auto edges = graph.find(node);
        if (edges != graph.end()) {
            for (const std::string& next : edges->second) {
                // The lookup inserts 0 for a node not seen before, so state needs no filling
                // beforehand.
                if (state[next] == 1) {
                    std::string cycle;
                    // The cycle is the path from the first visit of next onwards: with path a, b,
                    // c and an include of b from c, it reads "b -> c -> b".
                    for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                        cycle += *it + " -> ";
                    cycle += next;
                    // Keyed by the header that closes the cycle, so several cycles closing on the
                    // same header give one line.
                    if (reported.insert(next).second)
                        breaches.push_back("include cycle: " + cycle);
                } else if (state[next] == 0) {
                    visit(next);
                }
            }
        }
        path.pop_back();
        // A finished node is not entered again, which keeps the search linear in the number of
        // includes.
        state[node] = 2;
    };
    for (const auto& [node, edges] : graph) {
        (void)edges;
        if (state[node] == 0)
            visit(node);
    }
}

std::string noTable() {
    return "README.md: no \"## Layers\" table of numbered layers and their folders";
}

}  // namespace

std::vector<std::string> findLayerBreaches(const std::string& engineDir) {
    std::vector<std::string> breaches;
    const fs::path root(engineDir);
    const std::map<std::string, int> layers = readLayers(readText(root / "README.md"));
    if (layers.empty())
        return {noTable()};

    // engine-relative path ("scene/Node.h") -> the engine headers it includes, for the cycle search.
    std::map<std::string, std::vector<std::string>> graph;
    for (const std::string& name : sourceFiles(root)) {
        // A file directly in the root has no slash, so its whole name stands as the folder and
        // must itself be in the table to pass.
        const std::string from = name.substr(0, name.find('/'));
        if (layers.find(from) == layers.end()) {
            breaches.push_back(name + ": folder '" + from + "' is in no layer");
            continue;
        }
        std::vector<std::string>& edges = graph[name];
        for (const Include& include : quotedIncludes(readText(root / name))) {
            const std::string where =
                name + ":" + std::to_string(include.line) + ": " + include.target + ": ";
            if (include.target.rfind(kEnginePrefix, 0) != 0) {
                breaches.push_back(where + "a quoted include outside the engine");
                continue;
            }
            const std::string target = include.target.substr(kEnginePrefix.size());
            // Recorded ahead of the layer checks, so the cycle search also follows includes that
            // break a layer rule.
            edges.push_back(target);
            const std::string to = target.substr(0, target.find('/'));
            if (layers.find(to) == layers.end()) {
                breaches.push_back(where + "folder '" + to + "' is in no layer");
                continue;
            }
            // Sources and internal headers may include internal headers. There is no continue
            // here, so one include can yield this breach and a layer breach too.
            if (isInternal(target) && isHeader(name) && !isInternal(name))
                breaches.push_back(where + "a public header includes an internal one");
            const std::string rule = layerBreach(layers, from, to);
            if (!rule.empty())
                breaches.push_back(where + rule);
        }
    }
    // Needs the complete graph, so it runs after the loop and its lines come last.
    findCycles(graph, breaches);
    return breaches;
}

std::vector<std::string> findGameLayerBreaches(const std::string& gameDir) {
    std::vector<std::string> breaches;
    const fs::path root(gameDir);
    const std::map<std::string, int> layers = readLayers(readText(root / "README.md"));
    if (layers.empty())
        return {noTable()};

    std::map<std::string, std::vector<std::string>> graph;
    for (const std::string& name : sourceFiles(root)) {
        const std::string from = entryOf(layers, name);
        if (from.empty()) {
            breaches.push_back(name + ": in no layer");
            continue;
        }
        std::vector<std::string>& edges = graph[name];
        for (const Include& include : quotedIncludes(readText(root / name))) {
            const std::string where =
                name + ":" + std::to_string(include.line) + ": " + include.target + ": ";
            // Engine includes are tested for internal headers only; they have no entry in the
            // game's table and stay out of the graph.
            if (include.target.rfind(kEnginePrefix, 0) == 0) {
                if (isInternal(include.target))
                    breaches.push_back(where + "an engine internal header");
                continue;
            }
            // Resolved from the game's root, not from the including file's folder: "A.h" written
            // in Game/B.cpp means A.h in the root.
            if (!fs::is_regular_file(root / include.target)) {
                breaches.push_back(where + "a quoted include of no file of the game or the engine");
                continue;
            }
            // The path as written is the graph key, so it links up with the root-relative names
            // from sourceFiles.
            edges.push_back(include.target);
            const std::string to = entryOf(layers, include.target);
            if (to.empty()) {
                breaches.push_back(where + "in no layer");
                continue;
            }
            const std::string rule = layerBreach(layers, from, to);
            if (!rule.empty())
                breaches.push_back(where + rule);
        }
    }
    findCycles(graph, breaches);
    return breaches;
}

std::vector<std::string> findInternalIncludes(const std::string& dir) {
    std::vector<std::string> breaches;
    const fs::path root(dir);
    for (const std::string& name : sourceFiles(root)) {
        for (const Include& include : quotedIncludes(readText(root / name))) {
            if (include.target.rfind(kEnginePrefix, 0) == 0 && isInternal(include.target))
                breaches.push_back(name + ":" + std::to_string(include.line) + ": " + include.target +
                                   ": an engine internal header");
        }
    }
    return breaches;
}

}  // namespace layers
