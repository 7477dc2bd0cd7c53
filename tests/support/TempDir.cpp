/*
 * Makes a uniquely named directory through mkdtemp and deletes the tree with nftw.
 */
#include "support/TempDir.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace wexolo_test {

namespace {
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return remove(path);
}
}  // namespace

TempDir::TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/wexolo-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    _path = pattern + "/";
}

TempDir::~TempDir() {
    // FTW_DEPTH reports a directory after its contents, so remove() finds it empty; FTW_PHYS keeps
    // the walk from following symbolic links out of the tree.
    nftw(_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string fixturePath(const std::string& relative) {
    return std::string(WEXOLO_FIXTURES_DIR) + "/" + relative;
}

}  // namespace wexolo_test
