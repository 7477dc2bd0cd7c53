// The TMX reader on a map read from disk with the external tilesets, templates and tileset images the
// input carries beside it (see splitFiles for the layout of one input).

#include "FuzzSupport.h"
#include "TmxVisit.h"

WEXOLO_FUZZ_ENTRY {
    const std::string dir = wexolo_fuzz::scratchDirectory() + "/map";
    wexolo_fuzz::clearDirectory(wexolo_fuzz::scratchDirectory());
    // A name that clashes with another file's folder is left out, as a missing file.
    for (const auto& file : wexolo_fuzz::splitFiles(data, size, "stage.tmx"))
        wexolo_fuzz::writeFile(dir + "/" + file.first, file.second);
    auto map = engine::TMXMapInfo::parse(dir + "/stage.tmx", 2.0f);
    if (map)
        wexolo_fuzz::visitMap(*map);
    return 0;
}
