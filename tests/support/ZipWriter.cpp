/*
 * Builds a zip archive in memory in one pass over the entries, growing the local part and the
 * central directory side by side, then joins them and adds the end record. Sizes and checksums
 * come from the data unless an entry declares its own. Only write() touches the disk.
 */
#include "support/ZipWriter.h"

#include <zlib.h>

#include <cstdio>

namespace wexolo_test {

namespace {

// Zip fields are little-endian, low byte first; bits above the sixteenth are dropped.
void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

// Low half first: 0x04034b50 becomes the bytes 50 4b 03 04, which begin with "PK".
void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// Raw deflate, as zip stores it (no zlib header).
std::string deflated(const std::string& data) {
    z_stream stream{};
    // Negative window bits ask zlib for raw deflate with a 32 KB window.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is large enough for the whole result, so a single deflate call with Z_FINISH
    // completes; the string is then cut to the bytes really written.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::string ZipWriter::bytes() const {
    std::string out;
    std::string directory;
    for (const Entry& entry : _entries) {
        const std::string stored = entry.deflate ? deflated(entry.data) : entry.data;
        // The checksum covers the uncompressed data, also for a deflated entry.
        const uint32_t crc = entry.declaredCrc.value_or(static_cast<uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size()))));
        const uint32_t size = entry.declaredSize.value_or(static_cast<uint32_t>(entry.data.size()));
        // Taken before the header is appended, so it points at this entry's signature; the
        // directory record repeats it.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint32_t method = entry.deflate ? 8 : 0;
        // Local header: signature, version, flags, method, time, date, CRC, sizes, name and extra lengths.
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, method);
        put16(out, 0);
        // A packed date, with year 0 counted from 1980, month 1 and day 1: 1 << 5 | 1 is 0x21.
        put16(out, 0x21);
        put32(out, crc);
        // The stored size is always the true one, so a reader can still find the next header when
        // the uncompressed size is declared falsely.
        put32(out, static_cast<uint32_t>(stored.size()));
        put32(out, size);
        put16(out, static_cast<uint32_t>(entry.name.size()));
        put16(out, 0);
        out += entry.name;
        out += stored;
        // Its central directory record says the same, and where the local header lies.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, method);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, static_cast<uint32_t>(stored.size()));
        put32(directory, size);
        put16(directory, static_cast<uint32_t>(entry.name.size()));
        // No extra field, no comment, disk 0 and no attributes, internal or external.
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += entry.name;
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The entry count is written twice, for this disk and for the whole archive, which are the
    // same in a single-disk zip.
    put16(out, static_cast<uint32_t>(_entries.size()));
    put16(out, static_cast<uint32_t>(_entries.size()));
    put32(out, static_cast<uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

bool ZipWriter::write(const std::string& path) const {
    const std::string data = bytes();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose comes first in the condition so that the file is closed even after a short write; its
    // result also counts, since buffered bytes may fail only when flushed.
    return std::fclose(file) == 0 && ok;
}

}  // namespace wexolo_test
