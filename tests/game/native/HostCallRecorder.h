#pragma once
// Records every host call the game attempts, as the engine's JNI trace hook reports it
// ("host: name(args)"), while it lives.

#include <string>
#include <vector>

#include "engine/platform/JniHelper.h"

namespace wexolo_test {

class HostCallRecorder {
public:
    HostCallRecorder() {
        engine::JniHelper::setTraceHook([this](const std::string& line) { _calls.push_back(line); });
    }
    ~HostCallRecorder() { engine::JniHelper::setTraceHook(nullptr); }
    HostCallRecorder(const HostCallRecorder&) = delete;
    HostCallRecorder& operator=(const HostCallRecorder&) = delete;

    const std::vector<std::string>& calls() const { return _calls; }
    void clear() { _calls.clear(); }
    // How many recorded calls are exactly `call`.
    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& line : _calls)
            n += line == call ? 1 : 0;
        return n;
    }
    // The recorded calls whose method is `method`, in order.
    std::vector<std::string> callsOf(const std::string& method) const {
        std::vector<std::string> found;
        const std::string prefix = "host: " + method + "(";
        for (const std::string& line : _calls) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                found.push_back(line);
        }
        return found;
    }

private:
    std::vector<std::string> _calls;
};

}  // namespace wexolo_test
