/*
 * Makes the application's own view as an SDL window, handing null through.
 */
#include "engine/platform/OwnView.h"
#include "engine/platform/SdlWindowView.h"

namespace engine {

GLView* createOwnView(const std::string& name, int frameWidth, int frameHeight) {
    return SdlWindowView::create(name, frameWidth, frameHeight);
}

}  // namespace engine
