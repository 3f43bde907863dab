#include "files/file_bytes.h"

#include <cerrno>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarilon {

namespace {

[[noreturn]] void throw_errno(int code) { throw std::system_error(code, std::generic_category()); }

#if defined(_WIN32)
int open_for_reading(const std::filesystem::path& path) { return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY); }
int create_exclusive(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
}
long long read_some(int fd, char* buffer, unsigned size) { return ::_read(fd, buffer, size); }
int close_file(int fd) { return ::_close(fd); }
#else
int open_for_reading(const std::filesystem::path& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }
int create_exclusive(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long read_some(int fd, char* buffer, unsigned size) { return ::read(fd, buffer, size); }
int close_file(int fd) { return ::close(fd); }
#endif

// A directory opens for reading on some systems; it is refused as not a file.
bool is_directory(int fd) {
#if defined(_WIN32)
    (void)fd;
    return false;  // _wopen refuses a directory itself
#else
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

}  // namespace

std::string read_file_bytes(const std::filesystem::path& path) {
    const int fd = open_for_reading(path);
    if (fd < 0) {
        throw_errno(errno);
    }
    if (is_directory(fd)) {
        close_file(fd);
        throw_errno(EISDIR);
    }
    std::string content;
    char buffer[1 << 16];
    for (;;) {
        const long long n = read_some(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int code = errno;
            close_file(fd);
            throw FileReadError(code, std::generic_category());
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    close_file(fd);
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
