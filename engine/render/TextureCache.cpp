/*
 * Keeps one texture per key and puts off the costly part, decoding pixels, until a texture is
 * drawn. addImage takes just the size from the file's header and hands the texture a callback to
 * decodeForFirstUse, which collects a worker's finished image or decodes the file itself.
 * Prefetches, textures and the idle queue are matched by the same resolved path. The maps have no
 * lock: a worker touches nothing but its own Prefetch, and joining it is what makes its results
 * readable.
 */
#include "engine/render/TextureCache.h"

#include <thread>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

TextureCache* gInstance = nullptr;
bool gDecodingWhenIdle = false;

}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!gInstance)
        gInstance = new TextureCache();
    return gInstance;
}

void TextureCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// Width, height and the flag may be read at any time; data, image, error and decoded belong to the
// worker until it is joined. Destroying an entry with its thread still joinable would terminate
// the program.
struct TextureCache::Prefetch {
    // The header's, read before the worker starts.
    int width = 0;
    int height = 0;
    bool premultiplied = false;
    // The worker's.
    std::string data;
    Image image;
    std::string error;
    bool decoded = false;
    std::thread worker;
};

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    removeAllTextures();
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser page without shared memory has one thread: each image is decoded at its first draw, or in
// an idle frame (setDecodingWhenIdle).
void TextureCache::prefetchImages(const std::vector<std::string>&) {}
#else
void TextureCache::prefetchImages(const std::vector<std::string>& filenames) {
    for (const std::string& filename : filenames) {
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
        auto cached = _textures.find(fullPath);
        // A name listed twice is skipped here the second time, as its first job is already in
        // _prefetches.
        if (fullPath.empty() || _prefetches.count(fullPath) ||
            (cached != _textures.end() && !cached->second->isDecodePending()))
            continue;
        auto prefetch = std::make_unique<Prefetch>();
        if (!FileUtils::getInstance()->getContents(fullPath, prefetch->data))
            continue;
        Image header;
        std::string headerError;
        if (!header.decodeImageSize(reinterpret_cast<const uint8_t*>(prefetch->data.data()),
                                    prefetch->data.size(), headerError))
            continue;
        prefetch->width = header.getWidth();
        prefetch->height = header.getHeight();
        prefetch->premultiplied = header.hasPremultipliedAlpha();
        Prefetch& job = *prefetch;
        // The job is captured by reference: it lives on the heap, so moving its unique_ptr into
        // the map below leaves the address valid.
        job.worker = std::thread([&job] {
            job.decoded = job.image.decodeImageData(reinterpret_cast<const uint8_t*>(job.data.data()),
                                                    job.data.size(), job.error);
            job.data = std::string();
        });
        _prefetches.emplace(fullPath, std::move(prefetch));
    }
}
#endif

std::unique_ptr<TextureCache::Prefetch> TextureCache::takePrefetch(const std::string& fullPath) {
    auto found = _prefetches.find(fullPath);
    if (found == _prefetches.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy a running thread. The join may
    // block until the decoding ends.
    std::unique_ptr<Prefetch> prefetch = std::move(found->second);
    _prefetches.erase(found);
    prefetch->worker.join();
    return prefetch;
}

void TextureCache::dropPrefetches() {
    for (auto& entry : _prefetches)
        entry.second->worker.join();
    _prefetches.clear();
}

// An exact key wins over a file of the same name. A name that resolves to nothing comes back
// unchanged, so the caller's lookup simply misses.
std::string TextureCache::keyFor(const std::string& name) const {
    if (_textures.count(name))
        return name;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
    return fullPath.empty() ? name : fullPath;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
    if (fullPath.empty()) {
        ENGINE_LOG_ERROR("texture: %s: file not found", filename.c_str());
        return nullptr;
    }
    auto found = _textures.find(fullPath);
    if (found != _textures.end())
        return found->second;
    // Without drawing a texture is its size alone: the pixels are not decoded.
    if (!Texture2D::isRenderingEnabled()) {
        // Waits for the worker and discards its pixels, which nothing would ever take.
        takePrefetch(fullPath);
        Image image;
        return image.initWithImageFileSize(fullPath) ? addImage(image, fullPath) : nullptr;
    }
    // The size from the header, the prefetch's when there is one: its pixels may still be decoding.
    int wide = 0;
    int high = 0;
    bool premultiplied = false;
    // The prefetch is looked at, not taken: taking it would join the worker and stall here for the
    // whole decode.
    auto prefetch = _prefetches.find(fullPath);
    if (prefetch != _prefetches.end()) {
        wide = prefetch->second->width;
        high = prefetch->second->height;
        premultiplied = prefetch->second->premultiplied;
    } else {
        Image header;
        if (!header.initWithImageFileSize(fullPath))
            return nullptr;
        wide = header.getWidth();
        high = header.getHeight();
        premultiplied = header.hasPremultipliedAlpha();
    }
    auto* texture = new Texture2D();
    const bool made = texture->initWithSourceOnFirstUse(
        wide, high, premultiplied, [fullPath](Image& image) { return decodeForFirstUse(fullPath, image); });
    Texture2D* kept = restorableFromFile(keep(texture, made, fullPath), fullPath);
    if (kept && gDecodingWhenIdle)
        _waiting.push_back(fullPath);
    return kept;
}

bool TextureCache::decodeForFirstUse(const std::string& fullPath, Image& image) {
    // A texture retained elsewhere can outlive the cache and be drawn later; gInstance is null
    // then and the file is decoded directly. A prefetch that failed is final: its error is logged
    // and the file is not read again.
    if (std::unique_ptr<Prefetch> prefetch = gInstance ? gInstance->takePrefetch(fullPath) : nullptr) {
        if (prefetch->decoded) {
            image = std::move(prefetch->image);
            return true;
        }
        ENGINE_LOG_ERROR("image: %s: %s", fullPath.c_str(), prefetch->error.c_str());
        return false;
    }
    return image.initWithImageFile(fullPath);
}

std::vector<Texture2D*> TextureCache::addImages(const std::vector<std::string>& filenames) {
    // All workers start before the first addImage, which then needs only their header sizes. A
    // file that fails leaves a null in its place, so results keep the indices of the names.
    if (Texture2D::isRenderingEnabled())
        prefetchImages(filenames);
    std::vector<Texture2D*> textures;
    textures.reserve(filenames.size());
    for (const std::string& filename : filenames)
        textures.push_back(addImage(filename));
    return textures;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    auto found = _textures.find(key);
    if (found != _textures.end())
        return found->second;
    auto* texture = new Texture2D();
    return keep(texture, texture->initWithImage(image), key);
}

// After a lost context the picture is decoded again from its file rather than kept in memory twice.
Texture2D* TextureCache::restorableFromFile(Texture2D* texture, const std::string& fullPath) {
    if (texture) {
        texture->setRestorer([fullPath](Texture2D& lost) {
            Image image;
            return image.initWithImageFile(fullPath) &&
                   lost.initWithData(image.getData(), image.getWidth(), image.getHeight(),
                                     image.hasPremultipliedAlpha());
        });
    }
    return texture;
}

// There is no retain: the reference that came with `new` becomes the cache's, and remove gives it
// back with one release.
Texture2D* TextureCache::keep(Texture2D* texture, bool initialised, const std::string& key) {
    if (!initialised) {
        texture->release();
        ENGINE_LOG_ERROR("texture: %s: cannot create the texture", key.c_str());
        return nullptr;
    }
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = _textures.find(keyFor(key));
    return found == _textures.end() ? nullptr : found->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = _textures.find(keyFor(key));
    if (found != _textures.end())
        remove(found);
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            remove(it);
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference. remove returns the following entry, so the
        // loop never steps from an erased one.
        if (it->second->getReferenceCount() == 1)
            it = remove(it);
        else
            ++it;
    }
}

// The key may stay behind in _waiting; frameQueued skips it when its lookup fails.
TextureCache::TextureMap::iterator TextureCache::remove(TextureMap::iterator entry) {
    takePrefetch(entry->first);
    entry->second->release();
    return _textures.erase(entry);
}

void TextureCache::frameQueued() {
    if (_framesQueued < 2)
        ++_framesQueued;
    // The counter goes 0, 1, 2 and stays at 2, so this branch runs once. Prefetches started later
    // are kept until their texture takes them or is removed.
    if (_framesQueued == 1) {
        dropPrefetches();
        return;
    }
    if (!gDecodingWhenIdle || !Texture2D::isRenderingEnabled())
        return;
    // Stale keys cost no frame: with a drawn, b removed and c pending, one call pops all three and
    // uploads c.
    while (!_waiting.empty()) {
        auto found = _textures.find(_waiting.front());
        _waiting.pop_front();
        if (found != _textures.end() && found->second->isUploadPending()) {
            found->second->ensureUploaded();
            return;
        }
    }
}

// addImage queues keys only while this is on, so textures added earlier still wait for their first
// draw.
void TextureCache::setDecodingWhenIdle(bool enabled) {
    gDecodingWhenIdle = enabled;
}

void TextureCache::removeAllTextures() {
    dropPrefetches();
    _waiting.clear();
    for (auto& entry : _textures)
        entry.second->release();
    _textures.clear();
}

}  // namespace engine
