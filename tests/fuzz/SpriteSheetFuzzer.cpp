// Sprite-sheet loading: the reader on any bytes, then every frame found again by its name and aliases.

#include "FuzzSupport.h"
#include "engine/formats/SpriteSheetReader.h"

WEXOLO_FUZZ_ENTRY {
    auto sheet = engine::SpriteSheetReader::readFromMemory(reinterpret_cast<const char*>(data), size,
                                                           "sheets/fuzz.plist");
    if (!sheet)
        return 0;
    for (const engine::SpriteSheetFrame& frame : sheet->frames) {
        if (!sheet->findFrame(frame.name))
            wexolo_fuzz::fail("a frame is not found by its name");
        for (const std::string& alias : frame.aliases) {
            if (!sheet->findFrame(alias))
                wexolo_fuzz::fail("a frame is not found by its alias");
        }
    }
    sheet->findFrame("no such frame");
    return 0;
}
