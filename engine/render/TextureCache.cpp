#include "engine/render/TextureCache.h"

#include <thread>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

TextureCache* gInstance = nullptr;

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

TextureCache::~TextureCache() {
    removeAllTextures();
}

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
    Image image;
    // Without drawing a texture is its size alone: the pixels are not decoded.
    const bool read =
        Texture2D::isRenderingEnabled() ? image.initWithImageFile(fullPath) : image.initWithImageFileSize(fullPath);
    if (!read)
        return nullptr;
    return addImage(image, fullPath);
}

std::vector<Texture2D*> TextureCache::addImages(const std::vector<std::string>& filenames) {
    struct Decoding {
        size_t index;
        std::string fullPath;
        std::string data;
        Image image;
        std::string error;
        bool decoded = false;
    };
    std::vector<Texture2D*> textures(filenames.size(), nullptr);
    std::vector<Decoding> decodings;
    decodings.reserve(filenames.size());
    for (size_t i = 0; i < filenames.size(); ++i) {
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filenames[i]);
        std::string data;
        // Without drawing, or when cached, missing or unreadable, the one-by-one path does it all.
        if (!Texture2D::isRenderingEnabled() || fullPath.empty() || _textures.count(fullPath) ||
            !FileUtils::getInstance()->getContents(fullPath, data)) {
            textures[i] = addImage(filenames[i]);
            continue;
        }
        decodings.push_back(Decoding{i, fullPath, std::move(data), Image(), std::string()});
    }
    std::vector<std::thread> workers;
    for (size_t i = 1; i < decodings.size(); ++i) {
        workers.emplace_back([&job = decodings[i]] {
            job.decoded = job.image.decodeImageData(reinterpret_cast<const uint8_t*>(job.data.data()),
                                                    job.data.size(), job.error);
        });
    }
    if (!decodings.empty()) {
        Decoding& first = decodings.front();
        first.decoded = first.image.decodeImageData(reinterpret_cast<const uint8_t*>(first.data.data()),
                                                    first.data.size(), first.error);
    }
    for (std::thread& worker : workers)
        worker.join();
    for (const Decoding& job : decodings) {
        if (job.decoded) {
            textures[job.index] = addImage(job.image, job.fullPath);
        } else {
            ENGINE_LOG_ERROR("image: %s: %s", job.fullPath.c_str(), job.error.c_str());
        }
    }
    return textures;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    auto found = _textures.find(key);
    if (found != _textures.end())
        return found->second;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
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
    if (found == _textures.end())
        return;
    found->second->release();
    _textures.erase(found);
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& entry : _textures)
        entry.second->release();
    _textures.clear();
}

}  // namespace engine
