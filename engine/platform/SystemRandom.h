#pragma once
// Random numbers from the system's strong source: the kernel's on the desktop and on phones, the
// browser's crypto source in a page (getentropy reaches both; getrandom is Linux's alone).

#include <cstdint>

namespace engine {

uint32_t systemRandom32();

}  // namespace engine
