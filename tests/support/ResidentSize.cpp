/*
 * Reads the second field of /proc/self/statm, a count of resident pages, and multiplies it by the
 * page size to give bytes.
 */
#include "support/ResidentSize.h"

#include <unistd.h>

#include <cstdio>

namespace wexolo_test {

long residentBytes() {
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * sysconf(_SC_PAGESIZE) : 0;
}

}  // namespace wexolo_test
