#include "engine/render/GLObjectOwner.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr size_t kStageCount = static_cast<size_t>(GLObjectOwner::Stage::RenderTargets) + 1;

// GL objects belong to the engine's thread: so do their owners' lists.
std::array<std::vector<GLObjectOwner*>, kStageCount>& owners() {
    static std::array<std::vector<GLObjectOwner*>, kStageCount> lists;
    return lists;
}

std::vector<GLObjectOwner*>& ownersOf(GLObjectOwner::Stage stage) {
    return owners()[static_cast<size_t>(stage)];
}

}  // namespace

GLObjectOwner::GLObjectOwner(Stage stage) : _stage(stage) {
    ownersOf(_stage).push_back(this);
}

GLObjectOwner::~GLObjectOwner() {
    std::vector<GLObjectOwner*>& list = ownersOf(_stage);
    auto found = std::find(list.begin(), list.end(), this);
    if (found != list.end()) {
        *found = list.back();
        list.pop_back();
    }
}

void GLObjectOwner::forgetAll() {
    for (std::vector<GLObjectOwner*>& list : owners()) {
        for (GLObjectOwner* owner : list)
            owner->forgetGLObjects();
    }
}

void GLObjectOwner::recreateAll() {
    // Over a copy: re-creating may make owners (born in the new context) or release some; only those
    // still alive are called.
    for (std::vector<GLObjectOwner*>& list : owners()) {
        const std::vector<GLObjectOwner*> snapshot = list;
        for (GLObjectOwner* owner : snapshot) {
            if (std::find(list.begin(), list.end(), owner) != list.end())
                owner->recreateGLObjects();
        }
    }
}

}  // namespace engine
