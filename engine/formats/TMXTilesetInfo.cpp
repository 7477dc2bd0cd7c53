#include "engine/formats/TMXTilesetInfo.h"

namespace engine {

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    const uint32_t local = gid >= firstGid ? gid - firstGid : 0;
    const uint32_t perRow = columns > 0 ? static_cast<uint32_t>(columns) : 1;
    const float column = static_cast<float>(local % perRow);
    const float row = static_cast<float>(local / perRow);
    return Rect(static_cast<float>(margin) + column * (tileSize.width + static_cast<float>(spacing)),
                static_cast<float>(margin) + row * (tileSize.height + static_cast<float>(spacing)),
                tileSize.width, tileSize.height);
}

}  // namespace engine
