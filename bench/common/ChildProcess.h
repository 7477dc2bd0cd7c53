#pragma once
// Runs a program as a whole process, for the benchmarks that time a start-up or read a peak size.

#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    bool ok = false;         // started and exited with status 0
    double seconds = 0;      // wall time from fork to exit
    long long forkedAtNs = 0; // CLOCK_MONOTONIC just before the fork
    long peakResidentKB = 0; // the child's peak resident size
    std::string output;      // standard output (standard error goes to /dev/null)
};

// `environment` adds NAME=value entries to the child's environment.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment = {});

}  // namespace bench
