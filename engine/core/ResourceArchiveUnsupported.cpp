// A build without zip support (WEXOLO_WITH_ZIP off): resources are loose files only.

#include "engine/core/ResourceArchive.h"

#include "engine/base/Log.h"

namespace engine {

bool ResourceArchive::isSupported() {
    return false;
}

std::unique_ptr<ResourceArchive> ResourceArchive::open(const std::string& path) {
    ENGINE_LOG_ERROR("zip: %s: this build reads no zip archives (WEXOLO_WITH_ZIP is off)", path.c_str());
    return nullptr;
}

ResourceArchive::~ResourceArchive() = default;

bool ResourceArchive::contains(const std::string&) const {
    return false;
}

bool ResourceArchive::holdsFolder(const std::string&) const {
    return false;
}

bool ResourceArchive::read(const std::string&, std::string& data) const {
    data.clear();
    return false;
}

}  // namespace engine
