#include "files/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarilon {

#if defined(_WIN32)

void write_file_atomically(const std::filesystem::path& target, std::string_view content) {
    std::filesystem::path temp = target;
    temp += L".tmp";
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
    }
    auto fail = [&](DWORD code) {
        CloseHandle(h);
        DeleteFileW(temp.c_str());
        throw std::system_error(static_cast<int>(code), std::system_category());
    };
    std::size_t done = 0;
    while (done < content.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1 << 20));
        if (!WriteFile(h, content.data() + done, chunk, &written, nullptr)) {
            fail(GetLastError());
        }
        done += written;
    }
    if (!FlushFileBuffers(h)) {
        fail(GetLastError());
    }
    CloseHandle(h);
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        DeleteFileW(temp.c_str());
        throw std::system_error(static_cast<int>(code), std::system_category());
    }
}

#else

namespace {

[[noreturn]] void throw_errno(int code) { throw std::system_error(code, std::generic_category()); }

// Creates a new file of a name no other file has, beside the target. Created
// with the usual permissions (0666 less the umask) by the kernel itself, so
// the umask need not be read, which is not thread-safe.
int create_temp_file(const std::filesystem::path& target, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path dir = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Unique enough to rarely collide; O_EXCL makes a collision harmless.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        const unsigned long long tag = static_cast<unsigned long long>(now) * 2654435761ULL ^
                                       (static_cast<unsigned long long>(::getpid()) << 16) ^ counter.fetch_add(1);
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%llx", tag & 0xffffffffffULL);
        name = (dir / ("." + target.filename().string() + suffix)).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Flushes the directory, so that the rename itself survives a power loss.
void sync_directory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void write_file_atomically(const std::filesystem::path& target, std::string_view content) {
    struct stat old_stat {};
    const bool exists = ::stat(target.c_str(), &old_stat) == 0;
    if (exists && S_ISDIR(old_stat.st_mode)) {
        throw_errno(EISDIR);
    }
    std::string temp;
    const int fd = create_temp_file(target, temp);
    if (fd < 0) {
        throw_errno(errno);
    }
    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw_errno(code);
    };
    // The new file keeps the old one's permissions.
    if (exists && ::fchmod(fd, old_stat.st_mode & 07777) != 0) {
        fail(errno);
    }
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        fail(errno);
    }
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        throw_errno(code);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        throw_errno(code);
    }
    sync_directory(target.parent_path());
}

#endif

}  // namespace tarilon
