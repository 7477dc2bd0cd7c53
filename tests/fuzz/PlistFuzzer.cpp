// The property-list reader on any bytes, and every value of what it accepts read under every type.

#include "FuzzSupport.h"
#include "engine/base/Value.h"
#include "engine/formats/internal/PlistReader.h"

namespace {

// The results are thrown away: what is tested is that each conversion copes with any type,
// containers included, and a crash or sanitizer report is the failure. Items are entered only
// under the type that matches.
void readEveryWay(const engine::Value& value, int depth) {
    value.asInt();
    value.asFloat();
    value.asDouble();
    value.asBool();
    value.asString();
    if (value.getType() == engine::Value::Type::MAP) {
        for (const auto& entry : value.asValueMap())
            readEveryWay(entry.second, depth + 1);
    } else if (value.getType() == engine::Value::Type::VECTOR) {
        for (const engine::Value& item : value.asValueVector())
            readEveryWay(item, depth + 1);
    }
}

}  // namespace

// Refused bytes still go through the dictionary reader at the end, which must cope with them too.
WEXOLO_FUZZ_ENTRY {
    engine::Value root;
    std::string error;
    const bool ok = engine::parsePlist(reinterpret_cast<const char*>(data), size, root, error);
    if (!ok && error.empty())
        wexolo_fuzz::fail("a refused list gives no reason");
    if (ok)
        readEveryWay(root, 0);
    engine::readPlistDictionaryFromMemory(reinterpret_cast<const char*>(data), size, "fuzz.plist");
    return 0;
}
