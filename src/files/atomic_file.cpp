#include "files/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "files/dir_lock.h"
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

// Symbolic links followed at most; the system's own limit is of this order.
constexpr int kMaxLinks = 40;

// A file's name as UTF-8 bytes, and a name from them: on Windows the narrow
// string of a path is in the ANSI code page, which cannot spell every name.
std::string utf8_name(const std::filesystem::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}
std::filesystem::path from_utf8(const std::string& name) { return std::u8string(name.begin(), name.end()); }

// The name of a new temporary file beside `file`: "." + its name + "." + ten
// hex digits, told apart from other saves' by the time, the process and a
// counter; creating it exclusively makes a collision harmless.
std::filesystem::path temp_name(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
#if defined(_WIN32)
    const unsigned long long process = GetCurrentProcessId();
#else
    const unsigned long long process = static_cast<unsigned long long>(::getpid());
#endif
    const unsigned long long tag =
        static_cast<unsigned long long>(now) * 2654435761ULL ^ (process << 16) ^ counter.fetch_add(1);
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%010llx", tag & 0xffffffffffULL);
    return file.parent_path() / from_utf8("." + utf8_name(file) + suffix);
}

// How old a temporary file of another file's save must be before it counts
// as left by a killed save: a save writes and renames its temporary file at
// once, and another copy of the program may be saving a file without the
// folder's lock (a page, an export) at this very moment.
constexpr auto kOldLeftover = std::chrono::hours(1);

// Whether `name` is a temporary name as temp_name makes them, of any file:
// "." + a name with an extension + "." + exactly ten hex digits.
bool is_any_save_leftover(std::string_view name) {
    constexpr std::size_t kDigits = 10;
    if (name.size() < kDigits + 4 || name[0] != '.' || name[name.size() - kDigits - 1] != '.') {
        return false;
    }
    const std::string_view file_name = name.substr(1, name.size() - kDigits - 2);
    const std::size_t dot = file_name.rfind('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < file_name.size() && is_save_leftover(name, file_name);
}

// Removes what killed saves left beside `file`: every temporary file of that
// very file (its saves all hold the folder's lock, held now), and those of
// other files of the directory not changed for kOldLeftover. Only regular
// files of the temporary-name pattern, only in that directory.
void remove_leftovers(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    const std::string name = utf8_name(file);
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::directory_iterator it(dir, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code status_ec;
        const std::string entry = utf8_name(it->path());
        const bool own = is_save_leftover(entry, name);
        if ((!own && !is_any_save_leftover(entry)) ||
            it->symlink_status(status_ec).type() != std::filesystem::file_type::regular) {
            continue;
        }
        if (!own) {
            const auto changed = std::filesystem::last_write_time(it->path(), status_ec);
            if (status_ec || now - changed < kOldLeftover) {
                continue;
            }
        }
        std::filesystem::remove(it->path(), status_ec);
    }
}

}  // namespace

bool is_save_leftover(std::string_view name, std::string_view file_name) {
    if (name.size() < file_name.size() + 3 || name[0] != '.' || name.substr(1, file_name.size()) != file_name ||
        name[file_name.size() + 1] != '.') {
        return false;
    }
    const std::string_view digits = name.substr(file_name.size() + 2);
    return !digits.empty() && digits.size() <= 16 && std::all_of(digits.begin(), digits.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

std::filesystem::path file_replaced_by_save(const std::filesystem::path& path) {
    std::filesystem::path file = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(file, ec)) {
            return file;
        }
        const std::filesystem::path link = std::filesystem::read_symlink(file, ec);
        if (ec) {
            throw std::system_error(ec);
        }
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    throw_errno(ELOOP);
}

#if defined(_WIN32)

namespace {

// Whether the file exists, checked as check_replaceable describes, naming it
// as the caller did.
bool check_existing(const std::filesystem::path& file, const std::filesystem::path& shown_as) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
            return false;
        }
        throw std::system_error(static_cast<int>(code), std::system_category());
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw_errno(EISDIR);
    }
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        throw not_a_regular_file(shown_as);
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        throw_errno(EACCES);
    }
    // The file's access rights: opening it for writing changes nothing.
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_ACCESS_DENIED) {
            throw_errno(EACCES);
        }
        return true;  // in use, say: the replacing itself tells
    }
    const bool disk = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    if (!disk) {
        throw not_a_regular_file(shown_as);
    }
    return true;
}

}  // namespace

void check_replaceable(const std::filesystem::path& path) { check_existing(file_replaced_by_save(path), path); }

void write_file_atomically(const std::filesystem::path& target, std::string_view content, const DirectoryLock* lock) {
    const std::filesystem::path file = file_replaced_by_save(target);
    check_existing(file, target);
    if (lock != nullptr && lock->held()) {
        remove_leftovers(file);
    }
    std::filesystem::path temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = temp_name(file);
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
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
    // A reader that has the file open at this moment (another copy of the
    // program, tarilon-cli) makes the replace fail with a sharing or access
    // error; readers hold the file only while they read it, so the replace is
    // tried again for up to about two seconds before the error is the user's.
    const DWORD code = retry_while_in_use(
        [&] {
            return MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        },
        in_use_code);
    if (code != ERROR_SUCCESS) {
        DeleteFileW(temp.c_str());
        throw std::system_error(static_cast<int>(code), std::system_category());
    }
}

#else

namespace {

// Checks the file as check_replaceable describes, naming it as the caller
// did; fills `old` and returns true when it exists.
bool check_existing(const std::filesystem::path& file, const std::filesystem::path& shown_as, struct stat& old) {
    if (::stat(file.c_str(), &old) != 0) {
        if (errno == ENOENT) {
            return false;
        }
        throw_errno(errno);
    }
    if (S_ISDIR(old.st_mode)) {
        throw_errno(EISDIR);
    }
    if (!S_ISREG(old.st_mode)) {
        throw not_a_regular_file(shown_as);
    }
    // The rename needs only the directory's permission; the file's own says
    // whether the user may change it.
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        throw_errno(errno);
    }
    return true;
}

// Creates the temporary file, with the usual permissions (0666 less the
// umask) given by the kernel itself, so the umask need not be read, which is
// not thread-safe.
int create_temp_file(const std::filesystem::path& file, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temp_name(file).string();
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

void check_replaceable(const std::filesystem::path& path) {
    struct stat old {};
    check_existing(file_replaced_by_save(path), path, old);
}

void write_file_atomically(const std::filesystem::path& target, std::string_view content, const DirectoryLock* lock) {
    const std::filesystem::path file = file_replaced_by_save(target);
    struct stat old {};
    const bool exists = check_existing(file, target, old);
    if (lock != nullptr && lock->held()) {
        remove_leftovers(file);
    }
    std::string temp;
    const int fd = create_temp_file(file, temp);
    if (fd < 0) {
        throw_errno(errno);
    }
    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw_errno(code);
    };
    if (exists) {
        // The owner where the system allows it (root saving a user's file
        // leaves it the user's), then the permissions, which a change of
        // owner may have cut.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            (void)!::fchown(fd, old.st_uid, old.st_gid);
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            fail(errno);
        }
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
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        throw_errno(code);
    }
    sync_directory(file.parent_path());
}

#endif

}  // namespace tarilon
