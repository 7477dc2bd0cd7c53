/*
 * Shares one atlas among requests for the same font file, size and outline. The map holds plain
 * pointers, so it keeps no atlas alive; an atlas's destructor calls forget() to drop its entry.
 */
#include "engine/render/internal/FontAtlasCache.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/FileUtils.h"
#include "engine/render/internal/FontAtlas.h"

namespace engine {

namespace {

// Not owned: atlases remove themselves when they die.
std::unordered_map<std::string, FontAtlas*>& atlases() {
    static std::unordered_map<std::string, FontAtlas*> map;
    return map;
}

// Sizes in 1/64 pixel, as FreeType takes them.
std::string keyFor(const std::string& fullPath, float pixelSize, float outlinePixels) {
    // 24 px with a 1.5 px outline ends in "|1536|96"; 24.005 px rounds to the same key and shares
    // the atlas.
    return fullPath + '|' + std::to_string(std::lround(pixelSize * 64.0f)) + '|' +
           std::to_string(std::lround(outlinePixels * 64.0f));
}

}  // namespace

FontAtlas* FontAtlasCache::getFontAtlasTTF(const std::string& fontFile, float pixelSize,
                                           float outlinePixels) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    const std::string key = keyFor(fullPath.empty() ? fontFile : fullPath, pixelSize, outlinePixels);
    auto found = atlases().find(key);
    if (found != atlases().end())
        return found->second;
    // A failed load is not recorded, so the next request tries again.
    std::unique_ptr<FontFreeType> font = FontFreeType::create(fontFile, pixelSize, outlinePixels);
    if (!font)
        return nullptr;
    FontAtlas* atlas = FontAtlas::create(std::move(font));
    atlases().emplace(key, atlas);
    return atlas;
}

size_t FontAtlasCache::getAtlasCount() {
    return atlases().size();
}

// Searches by pointer because the atlas does not know its key; one that was never recorded is
// ignored.
void FontAtlasCache::forget(FontAtlas* atlas) {
    for (auto it = atlases().begin(); it != atlases().end(); ++it) {
        if (it->second == atlas) {
            atlases().erase(it);
            return;
        }
    }
}

}  // namespace engine
