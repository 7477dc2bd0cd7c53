// ContactSheet: every generated picture on one page, each on a checkerboard and captioned with its name.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

struct ContactItem {
    std::string caption;
    const Canvas* picture = nullptr;  // not owned; must outlive write()
    bool dark = false;                // a dark checkerboard, for white pictures
};

struct ContactSection {
    std::string title;
    std::vector<ContactItem> items;
};

class ContactSheet {
public:
    static constexpr int kWidth = 2560;
    static constexpr int kMaxHeight = 4096;  // taller layouts are scaled down to this height

    explicit ContactSheet(cairo_font_face_t* captionFace) : _face(captionFace) {}
    void add(ContactSection section) { _sections.push_back(std::move(section)); }
    void write(const std::string& path) const;

private:
    cairo_font_face_t* _face;
    std::vector<ContactSection> _sections;
};

}  // namespace assetgen
