#include "files/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "files/file_error.h"

#if defined(_WIN32)
#include <windows.h>

#include "files/in_use_retry.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarilon {

namespace {

// What an open file turned out to be.
enum class Kind { Regular, Directory, Other };

#if defined(_WIN32)

// The wide API throughout: the path's UTF-16 as it is, never the narrow string
// in the ANSI code page, and the codes of GetLastError on failure.
using Handle = HANDLE;
const Handle kNoHandle = INVALID_HANDLE_VALUE;

std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

struct OpenFile {
    Handle handle = kNoHandle;
    std::error_code error;
    Kind kind = Kind::Other;
    unsigned long long size = 0;
};

// Shared for reading, writing and deleting, as a POSIX open is, so that
// another program or an atomic replace may go on with the file meanwhile. A
// file held without sharing, or being replaced, is tried again; a directory
// refuses for good (ERROR_ACCESS_DENIED), a pipe or a console is no disk file.
OpenFile open_for_reading(const std::filesystem::path& path) {
    OpenFile f;
    const DWORD code = retry_while_in_use(
        [&] {
            f.handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return f.handle != kNoHandle;
        },
        [&](DWORD refused) {
            if (!in_use_code(refused)) {
                return false;
            }
            const DWORD attributes = GetFileAttributesW(path.c_str());
            return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        });
    if (code != ERROR_SUCCESS) {
        f.error = {static_cast<int>(code), std::system_category()};
        return f;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(f.handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(f.handle, &info)) {
        f.kind = Kind::Other;
    } else {
        f.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Directory : Kind::Regular;
        f.size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    }
    return f;
}
// A name that is no disk file (a device such as NUL) is refused before opening.
bool names_other_than_file(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE) != 0;
}
// The bytes read, 0 at the end, -1 on failure with `error` set.
long long read_some(Handle h, char* buffer, std::size_t size, std::error_code& error) {
    DWORD n = 0;
    if (!ReadFile(h, buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &n, nullptr)) {
        error = last_error();
        return -1;
    }
    return n;
}
void close_file(Handle h) { CloseHandle(h); }

#else

using Handle = int;
const Handle kNoHandle = -1;

struct OpenFile {
    Handle handle = kNoHandle;
    std::error_code error;
    Kind kind = Kind::Other;
    unsigned long long size = 0;
};

Kind kind_of(mode_t mode) {
    if (S_ISREG(mode)) {
        return Kind::Regular;
    }
    return S_ISDIR(mode) ? Kind::Directory : Kind::Other;
}

// A FIFO, a device or a socket is refused by its name, before it is opened:
// opening some devices does something, and a FIFO would wait for a writer.
bool names_other_than_file(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && kind_of(st.st_mode) == Kind::Other;
}

// Opened without waiting (a FIFO put in its place since the check above would
// wait for a writer otherwise); the open file is checked again.
OpenFile open_for_reading(const std::filesystem::path& path) {
    OpenFile f;
    f.handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (f.handle < 0) {
        f.error = {errno, std::generic_category()};
        return f;
    }
    struct stat st {};
    if (::fstat(f.handle, &st) != 0) {
        f.kind = Kind::Other;
        return f;
    }
    f.kind = kind_of(st.st_mode);
    f.size = static_cast<unsigned long long>(st.st_size);
    if (f.kind == Kind::Regular) {
        // Reads of a regular file never wait; the flag is cleared all the same.
        const int flags = ::fcntl(f.handle, F_GETFL);
        if (flags >= 0) {
            ::fcntl(f.handle, F_SETFL, flags & ~O_NONBLOCK);
        }
    }
    return f;
}
// The bytes read, 0 at the end, -1 on failure with `error` set.
long long read_some(Handle fd, char* buffer, std::size_t size, std::error_code& error) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) {
            if (n < 0) {
                error = {errno, std::generic_category()};
            }
            return n;
        }
    }
}
void close_file(Handle fd) { ::close(fd); }

#endif

}  // namespace

std::string read_file_bytes(const std::filesystem::path& path, std::size_t max_size) {
    if (names_other_than_file(path)) {
        throw not_a_regular_file(path);
    }
    const OpenFile f = open_for_reading(path);
    if (f.error) {
        throw std::system_error(f.error);
    }
    if (f.kind != Kind::Regular) {
        close_file(f.handle);
        if (f.kind == Kind::Directory) {
            throw_errno(EISDIR);
        }
        throw not_a_regular_file(path);
    }
    if (f.size > max_size) {
        close_file(f.handle);
        throw file_too_large(path);
    }
    // The size is only a hint: the file may grow while it is read, and some
    // files (those of /proc) tell no size at all.
    std::string content;
    content.reserve(static_cast<std::size_t>(f.size));
    char buffer[1 << 16];
    for (;;) {
        // One byte beyond the limit tells a file that is too large.
        const std::size_t left = max_size - content.size();
        const std::size_t want = left < sizeof buffer ? left + 1 : sizeof buffer;
        std::error_code error;
        const long long n = read_some(f.handle, buffer, want, error);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            close_file(f.handle);
            throw FileReadError(error);
        }
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > max_size) {
            close_file(f.handle);
            throw file_too_large(path);
        }
    }
    close_file(f.handle);
    return content;
}

#if defined(_WIN32)

bool create_file_if_absent(const std::filesystem::path& path) {
    HANDLE h =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
            return false;
        }
        throw std::system_error(static_cast<int>(code), std::system_category());
    }
    if (!CloseHandle(h)) {
        throw std::system_error(last_error());
    }
    return true;
}

#else

bool create_file_if_absent(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw_errno(errno);
    }
    if (::close(fd) != 0) {
        throw_errno(errno);
    }
    return true;
}

#endif

}  // namespace tarilon
