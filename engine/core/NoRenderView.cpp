/*
 * Sets up a named view whose frame size doubles as its design size until one is set.
 */
#include "engine/core/NoRenderView.h"

namespace engine {

NoRenderView* NoRenderView::create(const std::string& name, float frameWidth, float frameHeight) {
    auto* view = new NoRenderView();
    view->setViewName(name);
    view->setFrameSize(frameWidth, frameHeight);
    return autoreleaseOrDestroy(view);
}

}  // namespace engine
