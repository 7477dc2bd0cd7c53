// The particle reader on any bytes, with its embedded image decoded as the emitter's texture would be.

#include "FuzzSupport.h"
#include "engine/formats/ParticleConfigReader.h"
#include "engine/render/Image.h"

WEXOLO_FUZZ_ENTRY {
    auto config = engine::ParticleConfigReader::readFromMemory(reinterpret_cast<const char*>(data), size,
                                                               "particle/fuzz.plist");
    if (!config || config->imageData.empty())
        return 0;
    engine::Image image;
    image.initWithImageData(reinterpret_cast<const uint8_t*>(config->imageData.data()),
                            config->imageData.size(), config->configName);
    return 0;
}
