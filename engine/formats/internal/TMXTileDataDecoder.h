#pragma once
// The text of a TMX <data> element in csv or base64 (plain, zlib or gzip) to raw uint32 gids.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class TMXTileDataDecoder {
public:
    // Exactly `cells` comma-separated unsigned 32-bit values (whitespace and line breaks allowed).
    // False with a short reason in `error` otherwise.
    static bool decodeCsv(const std::string& text, size_t cells, std::vector<uint32_t>& gids,
                          std::string& error);
    // Base64 of little-endian uint32 values, inflated first when `compression` is "zlib" or "gzip"
    // ("" = none). Exactly cells x 4 bytes must result; "zstd" and others are reported unsupported.
    static bool decodeBase64(const std::string& text, const std::string& compression, size_t cells,
                             std::vector<uint32_t>& gids, std::string& error);
};

}  // namespace engine
