// What the fuzz targets that work on files share: a scratch directory per input, a check that aborts, a file's bytes.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarilon::fuzz {

// A fresh directory for one input, on a memory file system where there is
// one, removed when the input is done (libFuzzer may end without running
// exit handlers, so nothing is left for them).
class WorkDir {
public:
    explicit WorkDir(const std::string& name) {
        namespace fs = std::filesystem;
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / (name + ".XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~WorkDir() { std::filesystem::remove_all(path_); }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A broken promise is a finding: abort, so that libFuzzer keeps the input.
inline void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

inline std::string bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace tarilon::fuzz
