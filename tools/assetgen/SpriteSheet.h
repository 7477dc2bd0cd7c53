// SpriteSheet: renders a sheet's frames, packs them into one texture and writes the texture and its
// property list (format 2).
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "Catalog.h"

namespace assetgen {

struct PlacedFrame {
    std::string name;
    Canvas picture;
    int x = 0;  // top-left of the frame in the texture, pixels
    int y = 0;
};

class SpriteSheet {
public:
    static constexpr int kPadding = 2;  // pixels around every frame; the inner one repeats the frame's edge
    static constexpr int kMaxSide = 2048;  // largest texture side
    static constexpr int kSideStep = 8;    // texture sides are multiples of this, not powers of two

    // Renders and packs; throws std::runtime_error when the frames do not fit or a name repeats.
    explicit SpriteSheet(const SheetSpec& definition);

    const std::string& plistPath() const { return _plist; }
    std::string texturePath() const;  // under Resources/
    std::string textureName() const;  // file name only, as the plist names it
    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<PlacedFrame>& frames() const { return _frames; }  // sorted by name

    // Writes <plist> and its texture under resourcesDir.
    void write(const std::string& resourcesDir) const;

private:
    std::string plistText() const;
    Canvas composeTexture() const;

    std::string _plist;
    int _width = 0;
    int _height = 0;
    std::vector<PlacedFrame> _frames;
};

// Writes `text` to `path`, creating folders; throws std::runtime_error on failure.
void writeTextFile(const std::string& path, const std::string& text);

}  // namespace assetgen
