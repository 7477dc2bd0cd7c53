// The catalogue of everything the generator draws: sheets of named frames and single picture files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "BitmapFont.h"
#include "Canvas.h"
#include "Fonts.h"
#include "ParticleFile.h"

namespace assetgen {

using Painter = std::function<void(Canvas&)>;

struct FrameSpec {
    std::string name;  // sprite-frame name, as the game asks for it
    int width = 0;     // pixels at content scale 2
    int height = 0;
    Painter paint;
};

struct SheetSpec {
    std::string plist;  // path under Resources/; the texture is the same path ending in .png
    std::vector<FrameSpec> frames;
};

struct ImageSpec {
    std::string path;  // path under Resources/
    int width = 0;
    int height = 0;
    Painter paint;
};

// Every sheet, in the order the game loads them (start-up sheets first, then the screens' own).
std::vector<SheetSpec> allSheets(const Fonts& fonts);
// Pictures the game loads as files of their own.
std::vector<ImageSpec> allImages(const Fonts& fonts);

struct ParticleSpec {
    std::string plist;  // path under Resources/
    ImageSpec texture;  // beside the plist, named by its textureFileName
    ParticleFile emitter;
};

struct BitmapFontSpec {
    std::string fnt;  // path under Resources/; the page is the same path ending in .png
    BitmapFontStyle style;
};

// The goal's burst and the clear screen's celebration.
std::vector<ParticleSpec> allParticles();
// The HUD's outlined font and the white time font, both drawn from the game's TrueType font.
std::vector<BitmapFontSpec> allBitmapFonts();

// Sheets by subject; allSheets() joins them.
std::vector<SheetSpec> gameSheets(const Fonts& fonts);
std::vector<SheetSpec> menuSheets(const Fonts& fonts);

}  // namespace assetgen
