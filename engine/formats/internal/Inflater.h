#pragma once
// One-shot inflation of a zlib or gzip stream (the header tells which), bounded so that a damaged or
// hostile file cannot make it allocate without limit.

#include <cstddef>
#include <string>

namespace engine {

class Inflater {
public:
    // Inflates one complete stream into `out`. False, `out` empty and a short reason in `error` when
    // the stream is damaged, ends early, or would give more than `maxBytes` bytes.
    static bool inflate(const std::string& compressed, size_t maxBytes, std::string& out, std::string& error);
};

}  // namespace engine
