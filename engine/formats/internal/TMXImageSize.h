#pragma once
// The pixel size of a tileset image, as Tiled takes it: from the image itself, not from the map's
// width and height attributes, which may be stale or missing.

#include <string>

#include "engine/base/Size.h"

namespace engine {

// The width and height in a PNG file's header (only the first bytes are read); false for a missing,
// short or non-PNG file and for sides beyond kTMXMaxImageSide.
bool readTMXImageSize(const std::string& path, Size& size);

}  // namespace engine
