/*
 * Brings up GL for tests and pins the libraries this loads, either for one offscreen view or for
 * SDL's video over a whole test run.
 */
#include "support/GraphicsDriver.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "engine/app/Director.h"
#include "engine/platform/OffscreenView.h"

namespace wexolo_test {

void keepGraphicsDriverResident() {
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and is skipped. NOLOAD finds only what
            // is already loaded, and NODELETE marks it to stay after its last close.
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

engine::OffscreenView* openOffscreenView(const std::string& name, int frameW, int frameH, float designW,
                                         float designH) {
    engine::OffscreenView* view = engine::OffscreenView::create(name, frameW, frameH);
    if (!view)
        return nullptr;
    // Comes after the view is created, because only libraries loaded by then can be pinned.
    keepGraphicsDriverResident();
    view->setDesignResolutionSize(designW, designH);
    engine::Director::getInstance()->setOpenGLView(view);
    return view;
}

void ResidentVideo::SetUp() {
    // SDL reads the hint when video starts, so it must be set first.
    if (_driver)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, _driver);
    _video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    _library = _video && SDL_GL_LoadLibrary(nullptr) == 0;
    keepGraphicsDriverResident();
}

void ResidentVideo::TearDown() {
    // Undoes only the steps that succeeded, in reverse order.
    if (_library)
        SDL_GL_UnloadLibrary();
    if (_video)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace wexolo_test
