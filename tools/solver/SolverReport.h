#pragma once
// The solver's findings as text (one line per stage and a summary) or as JSON.

#include <cstdio>
#include <vector>

#include "StageSummary.h"

namespace solver {

struct RunTotals {
    float step = 0;
    int frameCap = 0;
    int jobs = 0;
    double wallSeconds = 0;
    long attempts = 0;
    double jobSeconds = 0;  // time the jobs spent playing, summed

    double attemptsPerSecond() const { return jobSeconds > 0 ? attempts / jobSeconds : 0.0; }
};

void printStageLine(std::FILE* out, const StageSummary& stage);
void printSummary(std::FILE* out, const std::vector<StageSummary>& stages, const RunTotals& totals);
void printJson(std::FILE* out, const std::vector<StageSummary>& stages, const RunTotals& totals);

}  // namespace solver
