// Scratch directories for the file tests, and real faults under them: a read-only
// directory and a full disk (small tmpfs mounts when the tests run as root).
#pragma once

#if defined(_WIN32)
#include <windows.h>
// winuser.h's DrawText macro would rename the display list's DrawText in every test that includes this.
#undef DrawText
#else
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarilon::test {

namespace fs = std::filesystem;

inline std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void put_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The names in a directory (UTF-8), to see that a failed save leaves no file behind.
inline std::set<std::string> dir_listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::u8string name = entry.path().filename().u8string();
        names.insert(std::string(name.begin(), name.end()));
    }
    return names;
}

// A fresh empty directory, removed with its content at the end.
class ScratchDir {
public:
    ScratchDir() {
#if defined(_WIN32)
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const fs::path candidate = fs::temp_directory_path() / ("tarilon-test." + std::to_string(random()));
            if (fs::create_directory(candidate)) {
                path_ = candidate;
            }
        }
        if (path_.empty()) {
            std::abort();
        }
#else
        std::string pattern = (fs::temp_directory_path() / "tarilon-test.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
#endif
    }
    ~ScratchDir() {
        std::error_code ec;
#if !defined(_WIN32)
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) {
            ::umount2(it->c_str(), MNT_DETACH);
        }
#endif
        // A directory made read-only by chmod must be writable again to be
        // removed; on Windows a file with the read-only attribute too.
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
            ec.clear();
        }
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }

    // Mounts a tmpfs of `bytes` at a new subdirectory `name`; empty path when
    // this process may not mount (always on Windows).
    fs::path mount_tmpfs(const std::string& name, std::size_t bytes) {
#if defined(_WIN32)
        (void)name;
        (void)bytes;
        return {};
#else
        if (!private_mounts()) {
            return {};
        }
        const fs::path dir = path_ / name;
        fs::create_directory(dir);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return {};
        }
        mounts_.push_back(dir);
        return dir;
#endif
    }

#if !defined(_WIN32)
    // Makes a tmpfs mounted by mount_tmpfs read-only.
    static bool remount_read_only(const fs::path& dir) {
        return ::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
#endif

private:
#if !defined(_WIN32)
    // Root moves the test process into a mount namespace of its own, so that its
    // mounts vanish with it even when it crashes.
    static bool private_mounts() {
        static const bool available = [] {
            if (::geteuid() != 0) {
                return false;
            }
            if (::unshare(CLONE_NEWNS) == 0) {
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
            }
            return true;  // without a namespace of its own the destructor unmounts
        }();
        return available;
    }
#endif

    fs::path path_;
    std::vector<fs::path> mounts_;
};

// A program directory that really refuses writes, holding the given files.
// Root gets a read-only tmpfs (chmod does not stop root); anyone else a
// directory without write permission. Empty path when neither works, as on
// Windows, where a directory's read-only attribute does not stop writes and
// only an access list would (the tests there set the read-only attribute of
// the files themselves).
inline fs::path make_read_only_dir(ScratchDir& scratch, const std::vector<std::pair<std::string, std::string>>& files) {
#if defined(_WIN32)
    (void)scratch;
    (void)files;
    return {};
#else
    if (::geteuid() == 0) {
        const fs::path dir = scratch.mount_tmpfs("ro", 1 << 20);
        if (dir.empty()) {
            return {};
        }
        for (const auto& [name, bytes] : files) {
            put_file(dir / name, bytes);
        }
        return ScratchDir::remount_read_only(dir) ? dir : fs::path();
    }
    const fs::path dir = scratch.path() / "ro";
    fs::create_directory(dir);
    for (const auto& [name, bytes] : files) {
        put_file(dir / name, bytes);
    }
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    return dir;
#endif
}

// A program directory on a small file system that is full after the given
// files were put there. Empty path when this process may not mount.
inline fs::path make_full_dir(ScratchDir& scratch, const std::vector<std::pair<std::string, std::string>>& files) {
    const fs::path dir = scratch.mount_tmpfs("full", 256 * 1024);
    if (dir.empty()) {
        return {};
    }
    for (const auto& [name, bytes] : files) {
        put_file(dir / name, bytes);
    }
#if defined(_WIN32)
    return {};
#else
    const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full ? dir : fs::path();
#endif
}

}  // namespace tarilon::test
