#pragma once
// Shared by the fuzz harnesses: each input arrives through LLVMFuzzerTestOneInput, whether libFuzzer
// drives it or the corpus replay test does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#define WEXOLO_FUZZ_ENTRY extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)

namespace wexolo_fuzz {

// A scratch directory of this process, created on first use, removed at exit.
const std::string& scratchDirectory();

// Writes `bytes` to `path`, replacing what was there; false when it cannot.
bool writeFile(const std::string& path, const std::string& bytes);

// Removes everything inside `dir`, keeping the directory.
void clearDirectory(const std::string& dir);

// A set of files in one input: the first file's bytes, then for each further file a line
// "\n@@file NAME\n" and its bytes. Names are relative paths of letters, digits, '.', '_', '-' and '/'
// without "..": others are dropped with their bytes.
std::vector<std::pair<std::string, std::string>> splitFiles(const uint8_t* data, size_t size,
                                                            const std::string& firstName);

// Stops the process with a report naming `what`: an invariant the harness checks has failed.
[[noreturn]] void fail(const char* what);

}  // namespace wexolo_fuzz
