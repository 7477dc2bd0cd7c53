#pragma once
// Font atlases shared by font file, pixel size and outline width. The cache does not own them: an
// atlas lives while a label holds it and leaves the cache when it is destroyed.

#include <string>

namespace engine {

class FontAtlas;

class FontAtlasCache {
public:
    // The atlas of `fontFile` (through FileUtils) at `pixelSize` device pixels with an outline stroke of
    // `outlinePixels` (0 = none); made when nobody holds one. Autoreleased when new: retain it to keep
    // it. Null and one "label: FILE: reason" error line when the font cannot be opened.
    static FontAtlas* getFontAtlasTTF(const std::string& fontFile, float pixelSize, float outlinePixels);
    // Atlases alive right now.
    static size_t getAtlasCount();

private:
    friend class FontAtlas;
    // Called by a dying atlas.
    static void forget(FontAtlas* atlas);
};

}  // namespace engine
