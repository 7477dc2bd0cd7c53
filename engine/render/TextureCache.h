#pragma once
// Textures shared by key: a file's resolved full path, or a name the caller picks for decoded images.

#include <deque>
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

    // The texture of a PNG found through FileUtils, made on first use. Only the file's header is read
    // now (its size); the pixels are decoded when the texture is first drawn, unless a prefetch decoded
    // them already. Null and one error line when the file is missing or its header unreadable; a body
    // that fails to decode is reported (one "image: FILE: reason" line) when first drawn, and the texture
    // stays transparent. The cache keeps a reference; callers retain what they keep.
    Texture2D* addImage(const std::string& filename);
    // The textures of several PNGs, in order, each as addImage gives it; where there are threads the
    // pixels are decoded ahead, side by side, as prefetchImages decodes them.
    std::vector<Texture2D*> addImages(const std::vector<std::string>& filenames);
    // Starts decoding PNGs on worker threads at once (where there are threads: not in a browser page
    // without them), before anything asks for them (no GL context is needed yet); the textures of those
    // files take the pixels when first drawn. What the first drawn frame has not taken is dropped then:
    // a picture decoded for the launch and not drawn in it is decoded again when it is. A texture already
    // cached and still to be decoded takes its pixels from the prefetch when first drawn; files that are
    // missing, unreadable, or cached and decoded are left alone (addImage reports them as usual).
    void prefetchImages(const std::vector<std::string>& filenames);
    // A texture made from decoded pixels under `key`; an existing texture with that key is returned as is.
    Texture2D* addImage(const Image& image, const std::string& key);
    // By file name (resolved like addImage) or by the key given to addImage; null when absent.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Drops the textures nobody else holds. A texture removed takes what a prefetch decoded for it along.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    // The director calls it each drawn frame once the frame's draws are queued (its textures uploaded),
    // before they are drawn. After the first, what prefetches decoded and that frame did not take is
    // dropped; from the second on, with decoding when idle, one texture still waiting for its first use
    // is decoded and uploaded, so that the screens after the first find their pictures ready.
    void frameQueued();
    // Decoding when idle (above), for hosts that cannot decode ahead on other threads; off by default.
    static void setDecodingWhenIdle(bool enabled);

private:
    struct Prefetch;

    // Caches a new texture under `key` when it was initialised; otherwise releases it with an error line.
    Texture2D* keep(Texture2D* texture, bool initialised, const std::string& key);

    // Gives `texture` (may be null) a restorer that decodes `fullPath` again; returns it.
    static Texture2D* restorableFromFile(Texture2D* texture, const std::string& fullPath);
    // The pixels of the texture of `fullPath`: its prefetch's when there is one, else decoded now.
    static bool decodeForFirstUse(const std::string& fullPath, Image& image);

    TextureCache();
    ~TextureCache();
    std::string keyFor(const std::string& name) const;
    // Waits for the prefetch of `fullPath` and hands it over; null when there is none.
    std::unique_ptr<Prefetch> takePrefetch(const std::string& fullPath);
    void dropPrefetches();

    using TextureMap = std::unordered_map<std::string, Texture2D*>;
    // Releases the texture with what was prefetched for it; the entry after it.
    TextureMap::iterator remove(TextureMap::iterator entry);

    TextureMap _textures;                                                    // retained
    std::unordered_map<std::string, std::unique_ptr<Prefetch>> _prefetches;  // by full path
    // Keys of textures made for first use, oldest first, for decoding when idle.
    std::deque<std::string> _waiting;
    unsigned _framesQueued = 0;  // counted up to 2: only the first two frames differ
};

}  // namespace engine
