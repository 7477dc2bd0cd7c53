/*
 * Writes and reads traces as lines of fields parted by blanks, and describes how two traces
 * differ. The reader splits at white space, so an outcome must be a single word, and it takes only
 * hashes of the full width that the writer pads them to. The hashes per second do not decide
 * whether traces match; they narrow down where the worlds parted.
 */
#include "TraceFile.h"

#include <cinttypes>
#include <fstream>
#include <sstream>

namespace worldhash {

void writeTrace(std::FILE* out, const WorldTrace& trace) {
    std::fprintf(out, "%d %u %s %d %016" PRIx64, trace.stage, trace.seed, trace.outcome.c_str(), trace.frames,
                 trace.hash);
    for (uint64_t hash : trace.seconds)
        std::fprintf(out, " %016" PRIx64, hash);
    std::fputc('\n', out);
}

namespace {

// Sixteen hexadecimal digits fill exactly 64 bits, so the length check also rules out overflow;
// the end pointer catches stray characters.
bool parseHash(const std::string& text, uint64_t& hash) {
    if (text.size() != 16)
        return false;
    char* end = nullptr;
    hash = std::strtoull(text.c_str(), &end, 16);
    return end == text.c_str() + text.size();
}

}  // namespace

// On failure `traces` keeps the lines read before the bad one.
bool readTraces(const std::string& path, std::map<TraceKey, WorldTrace>& traces, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        WorldTrace trace;
        std::string hash;
        if (!(fields >> trace.stage >> trace.seed >> trace.outcome >> trace.frames >> hash) ||
            !parseHash(hash, trace.hash)) {
            error = path + ":" + std::to_string(number) + ": not STAGE SEED OUTCOME FRAMES HASH...";
            return false;
        }
        uint64_t second = 0;
        while (fields >> hash) {
            if (!parseHash(hash, second)) {
                error = path + ":" + std::to_string(number) + ": not a hash: " + hash;
                return false;
            }
            trace.seconds.push_back(second);
        }
        // A later line for the same stage and seed replaces the earlier one.
        traces[{trace.stage, trace.seed}] = trace;
    }
    return true;
}

std::string compareTraces(const WorldTrace& expected, const WorldTrace& actual) {
    // Stage and seed are not compared, so the caller must pair the traces.
    if (expected.hash == actual.hash && expected.frames == actual.frames && expected.outcome == actual.outcome)
        return std::string();
    std::ostringstream out;
    out << "stage " << actual.stage << " seed " << actual.seed << ": " << actual.outcome << " after "
        << actual.frames << " frames, expected " << expected.outcome << " after " << expected.frames << "; ";
    size_t second = 0;
    while (second < expected.seconds.size() && second < actual.seconds.size() &&
           expected.seconds[second] == actual.seconds[second])
        ++second;
    // `second` counts the checkpoints that agree from the start. If 3 agree, the worlds part
    // within frames 181-240.
    const int from = static_cast<int>(second) * kFramesPerCheckpoint + 1;
    out << "the worlds part within frames " << from << "-" << from + kFramesPerCheckpoint - 1;
    return out.str();
}

}  // namespace worldhash
