/*
 * Checks the include rules of the engine's source tree against the numbered layer table in its
 * README. findLayerBreaches reads the table, then walks the sources in sorted order and compares
 * the layer of each file's folder with the layer of each engine header it includes. The same pass
 * fills a graph of includes, which a depth-first search then goes through for cycles. Everything
 * found comes back as readable lines, and an empty list means that the rules hold.
 */
#include "LayerCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace wexolo_test {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives empty text, so a missing README ends up in the "no table"
// message of findLayerBreaches.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Folder -> layer number, from the rows "| <number> | `folder`, `folder` | ... |" of the README's
// "## Layers" section.
std::map<std::string, int> readLayers(const std::string& readme) {
    std::map<std::string, int> layers;
    std::istringstream lines(readme);
    std::string line;
    bool inSection = false;
    // Takes the number and the second cell of a row. The heading and the dashed row below it have
    // no number in the first cell and do not match.
    const std::regex row(R"(^\|\s*(\d+)\s*\|([^|]*)\|)");
    // Matches names of lower-case letters only; a folder with a digit, underscore or capital in
    // its name would not enter the table.
    const std::regex folder("`([a-z]+)`");
    while (std::getline(lines, line)) {
        if (line.rfind("## ", 0) == 0) {
            // Any other second-level heading ends the section, so numbered tables elsewhere in the
            // README are ignored. Deeper headings start with "###" and do not end it.
            inSection = line == "## Layers";
            continue;
        }
        std::smatch match;
        if (!inSection || !std::regex_search(line, match, row))
            continue;
        const int layer = std::stoi(match[1]);
        // A named copy, because the regex iterator keeps referring to the string while the loop
        // runs.
        const std::string folders = match[2];
        // A folder listed in two rows ends up with the layer of the later one.
        for (std::sregex_iterator it(folders.begin(), folders.end(), folder), end; it != end; ++it)
            layers[(*it)[1]] = layer;
    }
    return layers;
}

struct Include {
    std::string target;  // "engine/<folder>/<file>"
    int line;
};

std::vector<Include> engineIncludes(const std::string& source) {
    std::vector<Include> includes;
    std::istringstream lines(source);
    std::string line;
    // Only quoted paths below engine/ count, with blanks allowed around the #. System headers and
    // includes by a relative path are not seen by this check.
    const std::regex include(R"(^\s*#\s*include\s*"(engine/[^"]+)\")");
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (std::regex_search(line, match, include))
            includes.push_back({match[1], number});
    }
    return includes;
}

// "scene/Node.h" gives "scene". A file directly in the root gives an empty name, which the table
// cannot contain, so it is reported as being in no layer.
std::string folderOf(const std::string& engineRelative) {
    const size_t slash = engineRelative.find('/');
    return slash == std::string::npos ? std::string() : engineRelative.substr(0, slash);
}

}  // namespace

std::vector<std::string> findLayerBreaches(const std::string& engineDir) {
    std::vector<std::string> breaches;
    const fs::path root(engineDir);
    const std::map<std::string, int> layers = readLayers(readText(root / "README.md"));
    // Stops here, as without a table each file would be reported as being in no layer.
    if (layers.empty())
        return {"README.md: no \"## Layers\" table of numbered layers and their folders"};

    // engine-relative path ("scene/Node.h") -> the engine headers it includes, for the cycle search.
    std::map<std::string, std::vector<std::string>> graph;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // Uses forward slashes on every platform, so that folderOf works and the names match the
        // include paths.
        const std::string name = fs::relative(file, root).generic_string();
        const std::string from = folderOf(name);
        const auto fromLayer = layers.find(from);
        if (fromLayer == layers.end()) {
            breaches.push_back(name + ": folder '" + from + "' is in no layer");
            // Without a layer there is nothing to compare with, so this file's own includes are
            // not read and add nothing to the graph.
            continue;
        }
        // Creates the file's node even when it includes nothing.
        std::vector<std::string>& edges = graph[name];
        for (const Include& include : engineIncludes(readText(file))) {
            const std::string target = include.target.substr(std::string("engine/").size());
            // Added before the layer checks, so that an include that breaks a rule still takes
            // part in the cycle search.
            edges.push_back(target);
            const std::string to = folderOf(target);
            const std::string where =
                name + ":" + std::to_string(include.line) + ": " + include.target + ": ";
            // The first matching rule wins, so an include gives at most one breach. Includes of a
            // lower layer or of the same folder fall through without one.
            const auto toLayer = layers.find(to);
            if (toLayer == layers.end())
                breaches.push_back(where + "folder '" + to + "' is in no layer");
            else if (toLayer->second > fromLayer->second)
                breaches.push_back(where + from + " (layer " + std::to_string(fromLayer->second) +
                                   ") includes upwards, " + to + " (layer " +
                                   std::to_string(toLayer->second) + ")");
            else if (toLayer->second == fromLayer->second && to != from)
                breaches.push_back(where + from + " and " + to + " share layer " +
                                   std::to_string(toLayer->second) + " and do not include each other");
        }
    }

    // Depth-first search over the include graph; a header reached again while on the path closes a cycle.
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::string> reported;
    // Held in a std::function because the lambda has to call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        // Looking up a header that has no node adds an empty one. That is allowed during both
        // loops, since inserting into a std::map leaves its iterators valid.
        for (const std::string& next : graph[node]) {
            if (state[next] == 1) {
                std::string cycle;
                // The cycle starts where the header first stands on the path: with a, b, c on the
                // path and c including b, the text is "b -> c -> b".
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    cycle += *it + " -> ";
                cycle += next;
                // Reports one cycle for each header that closes one, however many routes lead back
                // to it.
                if (reported.insert(next).second)
                    breaches.push_back("include cycle: " + cycle);
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        // Marked done only after all its includes, so a header reached again by another route is
        // neither visited twice nor taken for a cycle.
        state[node] = 2;
    };
    for (const auto& [node, edges] : graph) {
        (void)edges;
        // Starts a new search for the headers that no earlier one reached, as the graph may have
        // separate parts.
        if (state[node] == 0)
            visit(node);
    }
    return breaches;
}

}  // namespace wexolo_test
