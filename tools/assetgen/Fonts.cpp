#include "Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace assetgen {

namespace {

const cairo_user_data_key_t kFaceKey{};

void doneFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

}  // namespace

Fonts::Fonts(const std::string& gameFontPath, const std::string& labelFontPath) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        throw std::runtime_error("fonts: cannot start FreeType");
    }
    _library = library;
    _game = load(gameFontPath);
    _label = load(labelFontPath);
}

Fonts::~Fonts() {
    cairo_font_face_destroy(_game);
    cairo_font_face_destroy(_label);
    // cairo keeps faces in its caches beyond the last reference; empty them before FreeType goes away.
    cairo_debug_reset_static_data();
    FT_Done_FreeType(static_cast<FT_Library>(_library));
}

cairo_font_face_t* Fonts::load(const std::string& path) {
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(_library), path.c_str(), 0, &face) != 0) {
        throw std::runtime_error("fonts: cannot load " + path);
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // The FreeType face lives exactly as long as the cairo face that draws with it.
    if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, doneFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        throw std::runtime_error("fonts: cannot attach " + path);
    }
    return cairoFace;
}

}  // namespace assetgen
