#pragma once
// Walks everything a read map holds, the way the tiled-map node does when it builds its layers.

#include "engine/formats/TMXMapInfo.h"

namespace wexolo_fuzz {

void visitMap(const engine::TMXMapInfo& map);

}  // namespace wexolo_fuzz
