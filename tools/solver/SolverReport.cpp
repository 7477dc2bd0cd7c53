/*
 * Formats finished stage summaries and run totals onto a stream that the caller opened and keeps.
 * One printer writes a single stage's line, the other two take the whole list, as a closing text
 * line or as one JSON document. The text leaves out counts that are zero, whereas the JSON writes
 * the same keys for each stage, so a reader of it need not test for them.
 */
#include "SolverReport.h"

#include <algorithm>

namespace solver {

// The ratio is shown as a percentage, 0.125 as 12.50%, while printJson writes the plain fraction.
void printStageLine(std::FILE* out, const StageSummary& s) {
    std::fprintf(out, "stage %02d  balls %d  legal %5d  winning %5d  ratio %6.2f%%  ", s.stage, s.balls,
                 s.legal, s.winning, 100 * s.ratio());
    if (s.hasSolution) {
        std::fprintf(out, "solution %g,%g  area %g  nudges %d/%d", static_cast<double>(s.solution.x),
                     static_cast<double>(s.solution.y), s.largestAreaUnits, s.nudgesWon, s.nudges);
        // The heading takes the place of the first comma, so stages 3 and 12 print as "03,12"
        // after it and an empty list prints nothing.
        for (size_t i = 0; i < s.clearedBy.size(); ++i)
            std::fprintf(out, "%s%02d", i ? "," : "  also cleared by the solution of ", s.clearedBy[i]);
        // Compares the shared areas, not the stage numbers. A tie goes to the entry that comes
        // first, and an empty collection gives end(), hence the test before it is read.
        const auto most = std::max_element(s.sharedWith.begin(), s.sharedWith.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        if (most != s.sharedWith.end())
            std::fprintf(out, "  shares most with %02d (%g)", most->first, most->second);
    } else {
        std::fprintf(out, "NO SOLUTION");
    }
    if (s.outOfView > 0)
        std::fprintf(out, "  OUT OF VIEW %d", s.outOfView);
    if (s.capped > 0)
        std::fprintf(out, "  capped %d", s.capped);
    if (s.broken > 0)
        std::fprintf(out, "  BROKEN %d", s.broken);
    std::fprintf(out, "  %.1f s\n", s.seconds);
}

void printSummary(std::FILE* out, const std::vector<StageSummary>& stages, const RunTotals& totals) {
    int unsolved = 0;
    for (const StageSummary& s : stages)
        unsolved += s.hasSolution ? 0 : 1;
    // The rate divides by the summed playing time of the jobs, not by wall time: 6000 attempts by
    // 4 jobs of 10 s each give 150 per second.
    std::fprintf(
        out,
        "%zu stages, %ld attempts at step %g in %.1f s with %d jobs; %.0f attempts/s per job; %d without "
        "a solution\n",
        stages.size(), totals.attempts, static_cast<double>(totals.step), totals.wallSeconds, totals.jobs,
        totals.attemptsPerSecond(), unsolved);
}

void printJson(std::FILE* out, const std::vector<StageSummary>& stages, const RunTotals& totals) {
    std::fprintf(out,
                 "{\n  \"step\": %g,\n  \"frameCap\": %d,\n  \"jobs\": %d,\n  \"wallSeconds\": %.3f,\n"
                 "  \"attempts\": %ld,\n  \"attemptsPerSecondPerJob\": %.1f,\n  \"stages\": [",
                 static_cast<double>(totals.step), totals.frameCap, totals.jobs, totals.wallSeconds,
                 totals.attempts, totals.attemptsPerSecond());
    // The comma is written before each stage but the first, so the array never ends in one, and an
    // empty list still closes as valid JSON.
    for (size_t i = 0; i < stages.size(); ++i) {
        const StageSummary& s = stages[i];
        std::fprintf(
            out,
            "%s\n    {\"stage\": %d, \"balls\": %d, \"legal\": %d, \"winning\": %d, \"ratio\": %.6f, "
            "\"capped\": %d, \"broken\": %d, \"largestArea\": %d, \"largestAreaUnits\": %g, "
            "\"outOfView\": %d, \"nudges\": %d, \"nudgesWon\": %d, \"clearedBy\": [",
            i ? "," : "", s.stage, s.balls, s.legal, s.winning, s.ratio(), s.capped, s.broken, s.largestArea,
            s.largestAreaUnits, s.outOfView, s.nudges, s.nudgesWon);
        for (size_t k = 0; k < s.clearedBy.size(); ++k)
            std::fprintf(out, "%s%d", k ? ", " : "", s.clearedBy[k]);
        std::fprintf(out, "], \"sharedWith\": {");
        bool first = true;
        // JSON keys must be strings, hence the quotes around the stage number.
        for (const auto& [other, units] : s.sharedWith) {
            std::fprintf(out, "%s\"%d\": %g", first ? "" : ", ", other, units);
            first = false;
        }
        std::fprintf(out, "}, ");
        if (s.hasSolution) {
            std::fprintf(out, "\"solution\": [%g, %g], ", static_cast<double>(s.solution.x),
                         static_cast<double>(s.solution.y));
        } else {
            std::fprintf(out, "\"solution\": null, ");
        }
        // Comes last and without a comma, which lets the fields before it end in one whether or
        // not there is a solution.
        std::fprintf(out, "\"seconds\": %.3f}", s.seconds);
    }
    std::fprintf(out, "\n  ]\n}\n");
}

}  // namespace solver
