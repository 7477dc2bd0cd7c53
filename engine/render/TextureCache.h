#pragma once
// Textures shared by key: a file's resolved full path, or a name the caller picks for decoded images.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();
    // Releases every texture and the cache itself (the director calls it before the context goes).
    static void destroyInstance();

    // The texture of a PNG found through FileUtils, loaded on first use; null and one error line when
    // the file is missing or unreadable. The cache keeps a reference; callers retain what they keep.
    Texture2D* addImage(const std::string& filename);
    // The textures of several PNGs, in order, each as addImage gives it; the images are decoded side by
    // side on worker threads.
    std::vector<Texture2D*> addImages(const std::vector<std::string>& filenames);
    // Starts decoding PNGs on worker threads at once (where there are threads: not in a browser), before
    // anything asks for them (no GL context is needed yet); addImage and addImages of those files then take
    // the pixels, which reach the GPU when the texture is first drawn. Files that are missing, unreadable or
    // already cached are left to those calls, which report them as usual.
    void prefetchImages(const std::vector<std::string>& filenames);
    // A texture made from decoded pixels under `key`; an existing texture with that key is returned as is.
    Texture2D* addImage(const Image& image, const std::string& key);
    // By file name (resolved like addImage) or by the key given to addImage; null when absent.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Drops the textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    struct Prefetch;

    // Caches a new texture under `key` when it was initialised; otherwise releases it with an error line.
    Texture2D* keep(Texture2D* texture, bool initialised, const std::string& key);

    // Gives `texture` (may be null) a restorer that decodes `fullPath` again; returns it.
    static Texture2D* restorableFromFile(Texture2D* texture, const std::string& fullPath);

    TextureCache();
    ~TextureCache();
    std::string keyFor(const std::string& name) const;
    // Waits for the prefetch of `fullPath` and hands it over; null when there is none.
    std::unique_ptr<Prefetch> takePrefetch(const std::string& fullPath);
    void dropPrefetches();

    std::unordered_map<std::string, Texture2D*> _textures;  // retained
    std::unordered_map<std::string, std::unique_ptr<Prefetch>> _prefetches;  // by full path
};

}  // namespace engine
