#pragma once

namespace wexolo_test {

// Mesa keeps some allocations in its driver's globals for the life of the process, and unloads the driver
// when the last context goes; the leak checker would then report them as lost. Call this once a GL
// context exists: every library loaded by then stays resident, so the check stays exact for our code.
void keepGraphicsDriverResident();

}  // namespace wexolo_test
