/*
 * Looks up each layer and object group of a parsed map by its own name, and the tileset of each
 * cell, stopping the process when a name or size check fails.
 */
#include "TmxVisit.h"

#include "FuzzSupport.h"

namespace wexolo_fuzz {

void visitMap(const engine::TMXMapInfo& map) {
    for (const engine::TMXLayerInfo& layer : map.getLayers()) {
        if (!map.getLayer(layer.name))
            fail("a layer is not found by its name");
        // A 3 by 2 layer needs 6 gids, and either no flags or 6.
        if (layer.gids.size() != static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height) ||
            (!layer.flags.empty() && layer.flags.size() != layer.gids.size()))
            fail("a layer's cells do not match its size");
        for (uint32_t gid : layer.gids)
            map.getTilesetForGID(gid);
    }
    for (const engine::TMXObjectGroup& group : map.getObjectGroups()) {
        if (!map.getObjectGroup(group.getGroupName()))
            fail("an object group is not found by its name");
    }
    map.getProperty("name");
}

}  // namespace wexolo_fuzz
