/*
 * Builds a shell command for the Tiled program found on PATH, runs it through popen and hands back
 * its output when the run fails. Arguments pass through one quoting helper, because the shell
 * parses the whole line. A separate tree copy prepares input folders, sending gzipped files
 * through zlib and copying the rest as they are.
 */
#include "support/TiledExport.h"

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace wexolo_test {

namespace {

// Closes the quote, adds an escaped one and reopens it, since single quotes cannot hold one: it's
// becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool gunzipFile(const fs::path& from, const fs::path& to, std::string& error) {
    gzFile in = gzopen(from.c_str(), "rb");
    if (!in) {
        error = "cannot open " + from.string();
        return false;
    }
    std::ofstream out(to, std::ios::binary);
    char buffer[65536];
    int n = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        out.write(buffer, n);
    // gzread returns 0 at the end of the data and -1 on an error, so n tells why the loop stopped.
    const bool ok = n == 0 && out.good();
    gzclose(in);
    if (!ok)
        error = "cannot unpack " + from.string();
    return ok;
}

}  // namespace

std::string tiledProgram() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry, as in a::b, means the current directory.
        const std::string candidate = (folder.empty() ? "." : folder) + "/tiled";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

bool tiledExport(const std::string& format, const std::string& source, const std::string& target,
                 const std::vector<std::string>& options, std::string& error) {
    std::string command = "QT_QPA_PLATFORM=offscreen " + quoted(tiledProgram());
    for (const std::string& option : options)
        command += " " + quoted(option);
    command += " --export-map " + quoted(format) + " " + quoted(source) + " " + quoted(target) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        error = "cannot run " + command;
        return false;
    }
    std::string output;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = pclose(pipe);
    // A run that exits with 0 but leaves no target file counts as failed too.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(target)) {
        error = command + " failed: " + output;
        return false;
    }
    return true;
}

bool copyTreeUnpacked(const std::string& from, const std::string& to, std::string& error) {
    std::error_code code;
    fs::create_directories(to, code);
    for (auto it = fs::recursive_directory_iterator(from, code); !code && it != fs::end(it);
         it.increment(code)) {
        const fs::path relative = it->path().lexically_relative(from);
        fs::path target = fs::path(to) / relative;
        // The iterator reaches a folder before its contents, so the target folder is made before
        // files go into it.
        if (it->is_directory()) {
            fs::create_directories(target, code);
        } else if (target.extension() == ".gz") {
            // Drops only the last extension: desert.tmx.gz becomes desert.tmx.
            target.replace_extension();
            if (!gunzipFile(it->path(), target, error))
                return false;
        } else {
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, code);
        }
    }
    if (code) {
        error = "cannot copy " + from + " to " + to + ": " + code.message();
        return false;
    }
    return true;
}

}  // namespace wexolo_test
