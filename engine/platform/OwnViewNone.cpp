// A device build: no window code is linked; the host makes the view (HostContextView).

#include "engine/base/Log.h"
#include "engine/platform/OwnView.h"

namespace engine {

GLView* createOwnView(const std::string& name, int, int) {
    ENGINE_LOG_ERROR("view: %s: a device build draws only into the view its host makes", name.c_str());
    return nullptr;
}

}  // namespace engine
