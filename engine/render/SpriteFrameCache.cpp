/*
 * Turns sprite sheets into frames stored by name and hands those frames out. Loading goes through
 * two loops: the first resolves, reads and checks the sheets, then their textures are fetched
 * together, and the second cuts the frames and records each sheet in _loadedSheets. That record
 * makes later loads skip the sheet, so removing one of its frames by name or as unused erases the
 * record too. The cache holds one reference per entry, taken in insert() and released when the
 * entry is replaced or removed.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/formats/SpriteSheetReader.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Null until the first getInstance() and again after destroyInstance(), so a later call starts
// with an empty cache.
SpriteFrameCache* gInstance = nullptr;

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gInstance)
        gInstance = new SpriteFrameCache();
    return gInstance;
}

void SpriteFrameCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFiles({plist});
}

void SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::string>& plists) {
    struct Pending {
        std::string fullPath;
        std::unique_ptr<SpriteSheet> sheet;
    };
    // Both lists grow together, one element per accepted sheet, so that textures[i] further down
    // belongs to pending[i].
    std::vector<Pending> pending;
    std::vector<std::string> texturePaths;
    for (const std::string& plist : plists) {
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
        if (fullPath.empty()) {
            ENGINE_LOG_ERROR("sheet: %s: file not found", plist.c_str());
            continue;
        }
        if (_loadedSheets.count(fullPath))
            continue;
        std::unique_ptr<SpriteSheet> sheet = takeSheet(fullPath);
        if (!sheet)
            continue;
        if (!FileUtils::getInstance()->isFileExist(sheet->texturePath)) {
            ENGINE_LOG_ERROR("sheet: %s: texture %s not found", plist.c_str(), sheet->textureFileName.c_str());
            continue;
        }
        texturePaths.push_back(sheet->texturePath);
        pending.push_back(Pending{fullPath, std::move(sheet)});
    }
    // An unreadable texture is reported by the image decoder.
    const std::vector<Texture2D*> textures = TextureCache::getInstance()->addImages(texturePaths);
    // Sheets are measured in pixels and frames in points: at a scale of 2, a 64x32 rectangle at
    // (128, 0) becomes 32x16 at (64, 0).
    const float scale = Texture2D::getContentScaleFactor();
    for (size_t i = 0; i < pending.size(); ++i) {
        Texture2D* texture = textures[i];
        const std::string& fullPath = pending[i].fullPath;
        // The record is checked again because a sheet listed twice in one call passes the first
        // loop twice; its first turn here records it and the second is skipped.
        if (!texture || _loadedSheets.count(fullPath))
            continue;
        for (const SpriteSheetFrame& entry : pending[i].sheet->frames) {
            Rect rect(entry.rect.origin / scale, entry.rect.size / scale);
            SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, entry.rotated,
                                                                entry.offset / scale, entry.originalSize / scale);
            insert(frame, entry.name, fullPath);
            // Each alias gets its own frame, so that "unused" is judged per name.
            for (const std::string& alias : entry.aliases)
                insert(frame->clone(), alias, fullPath);
        }
        // Recorded only once the frames are in, so a sheet whose texture failed can be tried
        // again. The texture path lets a later prefetch find the texture.
        _loadedSheets.emplace(fullPath, pending[i].sheet->texturePath);
    }
}

void SpriteFrameCache::prefetchSpriteFramesWithFiles(const std::vector<std::string>& plists) {
    std::vector<std::string> texturePaths;
    for (const std::string& plist : plists) {
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
        auto loaded = _loadedSheets.find(fullPath);
        if (loaded != _loadedSheets.end()) {
            // The frames exist already, so at most the texture's decode is left to start.
            const Texture2D* texture = TextureCache::getInstance()->getTextureForKey(loaded->second);
            if (texture && texture->isDecodePending())
                texturePaths.push_back(loaded->second);
            continue;
        }
        if (fullPath.empty() || _prefetchedSheets.count(fullPath))
            continue;
        std::unique_ptr<SpriteSheet> sheet = SpriteSheetReader::read(fullPath);
        if (sheet && FileUtils::getInstance()->isFileExist(sheet->texturePath))
            texturePaths.push_back(sheet->texturePath);
        // A null sheet is stored as well: it keeps further prefetches from reading the broken file
        // again and tells takeSheet() that the attempt failed.
        _prefetchedSheets.emplace(fullPath, std::move(sheet));
    }
    TextureCache::getInstance()->prefetchImages(texturePaths);
}

// Hands out a prefetched result once, even a null one, and forgets it; the next request for the
// same path reads the file.
std::unique_ptr<SpriteSheet> SpriteFrameCache::takeSheet(const std::string& fullPath) {
    auto found = _prefetchedSheets.find(fullPath);
    if (found == _prefetchedSheets.end())
        return SpriteSheetReader::read(fullPath);
    std::unique_ptr<SpriteSheet> sheet = std::move(found->second);
    _prefetchedSheets.erase(found);
    return sheet;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    return !fullPath.empty() && _loadedSheets.count(fullPath) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    // A sheet that no longer resolves can still be removed if the caller passes the full path
    // under which its frames were stored.
    if (fullPath.empty())
        fullPath = plist;
    for (auto it = _frames.begin(); it != _frames.end();) {
        if (it->second.sheet == fullPath) {
            it->second.frame->release();
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
    _loadedSheets.erase(fullPath);
}

void SpriteFrameCache::insert(SpriteFrame* frame, const std::string& name, const std::string& sheet) {
    // Retained before the old entry is released: when the same frame is added again under its own
    // name, releasing first could drop its last reference and destroy it.
    frame->retain();
    auto found = _frames.find(name);
    if (found != _frames.end()) {
        found->second.frame->release();
        found->second = Entry{frame, sheet};
    } else {
        _frames.emplace(name, Entry{frame, sheet});
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    ENGINE_ASSERT(frame, "addSpriteFrame needs a frame");
    if (frame)
        insert(frame, name, std::string());
}

// The frame is returned without an extra reference, so a caller that keeps it beyond its removal
// from the cache must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = _frames.find(name);
    if (found == _frames.end()) {
        ENGINE_LOG_ERROR("sprite: frame '%s' is not in the sprite-frame cache", name.c_str());
        return nullptr;
    }
    return found->second.frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = _frames.find(name);
    if (found == _frames.end())
        return;
    // Without this, adding the sheet again would skip it as loaded and the removed name would stay
    // missing. Frames added directly have no sheet to forget.
    if (!found->second.sheet.empty())
        _loadedSheets.erase(found->second.sheet);
    found->second.frame->release();
    _frames.erase(found);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 is the cache's own reference. A frame stored under two names counts 2 and
        // therefore stays.
        if (it->second.frame->getReferenceCount() == 1) {
            if (!it->second.sheet.empty())
                _loadedSheets.erase(it->second.sheet);
            it->second.frame->release();
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
}

// Sheets read ahead but not yet added stay in _prefetchedSheets, so a later add can still use
// them.
void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : _frames)
        entry.second.frame->release();
    _frames.clear();
    _loadedSheets.clear();
}

}  // namespace engine
