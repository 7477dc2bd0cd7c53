// Fonts: the TrueType faces the generator draws with, loaded through FreeType and handed to cairo.
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

class Fonts {
public:
    // gameFontPath: the game's TrueType font (every label and bitmap font); labelFontPath: the contact
    // sheet's captions. Throws std::runtime_error when a file cannot be loaded.
    Fonts(const std::string& gameFontPath, const std::string& labelFontPath);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    cairo_font_face_t* game() const { return _game; }
    cairo_font_face_t* label() const { return _label; }

private:
    cairo_font_face_t* load(const std::string& path);

    void* _library = nullptr;  // FT_Library, kept opaque so that users need no FreeType headers
    cairo_font_face_t* _game = nullptr;
    cairo_font_face_t* _label = nullptr;
};

}  // namespace assetgen
