#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it on destruction.

#include <string>

namespace wexolo_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends with '/'.
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + name; }

private:
    std::string _path;
};

// The path of a fixture file under tests/fixtures.
std::string fixturePath(const std::string& relative);

}  // namespace wexolo_test
