#pragma once
// A short text over the running screen, telling what the desktop did for a button the phone's host
// would answer (a text copied, a picture saved, a page opened): shown at the bottom for a few seconds,
// then gone. A new notice replaces the one shown.

#include <string>

namespace wexolo {

void showNotice(const std::string& text);

}  // namespace wexolo
