#pragma once
// Sprite frames by name, loaded from sprite-sheet property lists (formats 0-3) or added one by one.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/formats/SpriteSheetReader.h"

namespace engine {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Releases every frame and the cache itself (the director calls it when it ends).
    static void destroyInstance();

    // --- sheets ---
    // Adds every frame (and alias) of the sheet with its texture, found next to the sheet. A sheet
    // already loaded is not read again. A missing or malformed sheet or texture: one error line, nothing
    // added.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same for several sheets, their textures decoded side by side.
    void addSpriteFramesWithFiles(const std::vector<std::string>& plists);
    // Reads the sheets and starts decoding their textures on worker threads (TextureCache::
    // prefetchImages), so that adding them later only uploads; a sheet's errors are reported once. For a
    // sheet already loaded whose texture is still to be decoded, its decode starts, so that the texture's
    // first draw only uploads.
    void prefetchSpriteFramesWithFiles(const std::vector<std::string>& plists);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames that came from the sheet (not those another sheet or addSpriteFrame replaced).
    void removeSpriteFramesFromFile(const std::string& plist);

    // --- frames ---
    // Retains `frame` under `name`, replacing any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null and one error line naming the frame when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return _frames.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames nobody else holds; their sheets count as not loaded any more.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    struct Entry {
        SpriteFrame* frame = nullptr;  // retained
        std::string sheet;             // full path of the sheet it came from; empty when added directly
    };

    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    void insert(SpriteFrame* frame, const std::string& name, const std::string& sheet);
    // The sheet read by a prefetch, or read now; null (its error already reported) when unreadable.
    std::unique_ptr<SpriteSheet> takeSheet(const std::string& fullPath);

    std::unordered_map<std::string, Entry> _frames;
    std::unordered_map<std::string, std::string> _loadedSheets;  // full path → its texture's full path
    // Read ahead by a prefetch, null where unreadable; by full path.
    std::unordered_map<std::string, std::unique_ptr<SpriteSheet>> _prefetchedSheets;
};

}  // namespace engine
