#pragma once
// Median and percentiles of timed samples, for benchmarks that time each run themselves.

#include <algorithm>
#include <vector>

namespace bench {

// The value below which a fraction `p` of the samples lie (0.5: the median, 1: the worst).
inline double percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto last = samples.size() - 1;
    return samples[std::min(last, static_cast<size_t>(p * static_cast<double>(samples.size())))];
}

}  // namespace bench
