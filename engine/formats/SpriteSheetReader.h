#pragma once
// Sprite-sheet property lists (formats 0-3 of the common packers) read into plain frame geometry.
// No GL here: the renderer builds its sprite frames from the result.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

struct SpriteSheetFrame {
    std::string name;
    // Sheet pixels: origin = top-left of the frame's area (y down); size = the frame's unrotated trimmed
    // size. A rotated frame occupies size.height x size.width in the sheet.
    Rect rect;
    // Stored turned 90 degrees clockwise: frame pixel (u, v) is sheet pixel (x + h - 1 - v, y + u).
    bool rotated = false;
    // Centre of the trimmed image minus centre of the original, pixels, y up.
    Vec2 offset;
    // The untrimmed source image size, pixels.
    Size originalSize;
    // The trimmed rectangle inside the original (pixels, y down), when the sheet gives one.
    bool hasSourceColorRect = false;
    Rect sourceColorRect;
    // Format 3 only: anchor point (0-1) when the sheet gives one, and extra names of this frame.
    bool hasAnchor = false;
    Vec2 anchor;
    std::vector<std::string> aliases;
};

struct SpriteSheet {
    int format = 0;                        // metadata format, 0-3; 0 when the sheet has no metadata
    std::string textureFileName;           // as the sheet names it, or the sheet's own name with ".png"
    std::string texturePath;               // textureFileName resolved next to the sheet
    Size textureSize;                      // metadata "size" in pixels; zero when absent
    std::vector<SpriteSheetFrame> frames;  // sorted by name

    // The frame called `name` directly or through one of its aliases; null when there is none.
    const SpriteSheetFrame* findFrame(const std::string& name) const;
};

class SpriteSheetReader {
public:
    // Null and one logged "sheet: FILE: reason" line when the file is missing or malformed.
    static std::unique_ptr<SpriteSheet> read(const std::string& plistFile);
    // `plistPath` is where the text came from: the texture resolves next to it.
    static std::unique_ptr<SpriteSheet> readFromMemory(const char* data, size_t size,
                                                       const std::string& plistPath);
};

}  // namespace engine
