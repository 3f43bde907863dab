#include "settings/atomic_file.h"

#include <cerrno>
#include <system_error>

#include "text/cp1251.h"

#if defined(_WIN32)
#include <windows.h>
#include <cstdio>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarilon {

std::string path_text(const std::filesystem::path& path) {
    std::filesystem::path native = path;
    native.make_preferred();
    const std::u8string utf8 = native.u8string();
    return utf8_to_cp1251(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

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
    const std::filesystem::path dir = target.parent_path();
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        throw_errno(errno);
    }
    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(pattern.c_str());
        throw_errno(code);
    };
    // The new file gets the old one's permissions, or the usual ones for a new file.
    struct stat old_stat {};
    if (::stat(target.c_str(), &old_stat) == 0) {
        if (S_ISDIR(old_stat.st_mode)) {
            fail(EISDIR);
        }
        ::fchmod(fd, old_stat.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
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
        ::unlink(pattern.c_str());
        throw_errno(code);
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(pattern.c_str());
        throw_errno(code);
    }
    sync_directory(dir);
}

#endif

}  // namespace tarilon
