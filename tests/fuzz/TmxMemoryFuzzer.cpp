// The TMX reader on a map held in memory; tilesets and templates it names do not exist.

#include "FuzzSupport.h"
#include "TmxVisit.h"

WEXOLO_FUZZ_ENTRY {
    auto map = engine::TMXMapInfo::parseFromMemory(reinterpret_cast<const char*>(data), size,
                                                   "maps/fuzz.tmx", 1.0f);
    if (map)
        wexolo_fuzz::visitMap(*map);
    return 0;
}
