#include "files/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "files/file_error.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarilon {

namespace {

[[noreturn]] void throw_errno(int code) { throw std::system_error(code, std::generic_category()); }

// What an open file turned out to be.
enum class Kind { Regular, Directory, Other };

struct OpenFile {
    int fd = -1;
    Kind kind = Kind::Other;
    unsigned long long size = 0;
};

#if defined(_WIN32)

// Every call below is the C runtime's on a descriptor; the kind comes from the
// handle beneath it: a pipe or a console is no disk file.
OpenFile open_for_reading(const std::filesystem::path& path) {
    OpenFile f;
    f.fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
    if (f.fd < 0) {
        return f;
    }
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(f.fd));
    struct _stat64 st {};
    if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK || ::_fstat64(f.fd, &st) != 0) {
        f.kind = Kind::Other;
    } else {
        f.kind = (st.st_mode & _S_IFDIR) != 0 ? Kind::Directory : Kind::Regular;
        f.size = static_cast<unsigned long long>(st.st_size);
    }
    return f;
}
// A name that is no disk file (a device such as NUL) is refused before opening.
bool names_other_than_file(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE) != 0;
}
int create_exclusive(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
}
long long read_some(int fd, char* buffer, std::size_t size) {
    return ::_read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int close_file(int fd) { return ::_close(fd); }

#else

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
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (f.fd < 0) {
        return f;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        f.kind = Kind::Other;
        return f;
    }
    f.kind = kind_of(st.st_mode);
    f.size = static_cast<unsigned long long>(st.st_size);
    if (f.kind == Kind::Regular) {
        // Reads of a regular file never wait; the flag is cleared all the same.
        const int flags = ::fcntl(f.fd, F_GETFL);
        if (flags >= 0) {
            ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK);
        }
    }
    return f;
}
int create_exclusive(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long read_some(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }
int close_file(int fd) { return ::close(fd); }

#endif

}  // namespace

std::string read_file_bytes(const std::filesystem::path& path, std::size_t max_size) {
    if (names_other_than_file(path)) {
        throw not_a_regular_file(path);
    }
    const OpenFile f = open_for_reading(path);
    if (f.fd < 0) {
        throw_errno(errno);
    }
    if (f.kind != Kind::Regular) {
        close_file(f.fd);
        if (f.kind == Kind::Directory) {
            throw_errno(EISDIR);
        }
        throw not_a_regular_file(path);
    }
    if (f.size > max_size) {
        close_file(f.fd);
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
        const long long n = read_some(f.fd, buffer, want);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int code = errno;
            close_file(f.fd);
            throw FileReadError(code, std::generic_category());
        }
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > max_size) {
            close_file(f.fd);
            throw file_too_large(path);
        }
    }
    close_file(f.fd);
    return content;
}

bool create_file_if_absent(const std::filesystem::path& path) {
    const int fd = create_exclusive(path);
    if (fd < 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw_errno(errno);
    }
    if (close_file(fd) != 0) {
        throw_errno(errno);
    }
    return true;
}

}  // namespace tarilon
