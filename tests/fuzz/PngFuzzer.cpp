// PNG decoding for textures: any bytes give a picture of the size its header states, or an error.

#include "FuzzSupport.h"
#include "engine/render/Image.h"

WEXOLO_FUZZ_ENTRY {
    engine::Image image;
    if (!image.initWithImageData(data, size, "fuzz.png"))
        return 0;
    if (image.getWidth() <= 0 || image.getHeight() <= 0 || image.getWidth() > engine::Image::kMaxDimension ||
        image.getHeight() > engine::Image::kMaxDimension)
        wexolo_fuzz::fail("a decoded picture has a size outside the accepted range");
    if (image.getDataLen() != static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight()) * 4)
        wexolo_fuzz::fail("a decoded picture's pixels do not match its size");
    return 0;
}
