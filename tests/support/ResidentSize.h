#pragma once
// The test process's resident set size, for tests that bound how much memory something touches.

namespace wexolo_test {

// Bytes, from /proc/self/statm; 0 when it cannot be read.
long residentBytes();

}  // namespace wexolo_test
