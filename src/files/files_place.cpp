#include "files/files_place.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "files/atomic_file.h"
#include "files/file_bytes.h"
#include "files/file_error.h"
#include "text/messages.h"

namespace tarilon {

namespace fs = std::filesystem;

namespace {

// What a first start copies: the example lists. The guide is read where it
// is installed (guide_dir), so that an upgrade's guide is the one shown.
constexpr std::array<const char*, 4> kCopiedFiles = {"istvzn_b.txt", "codes_b.txt", "istvzn_vb.txt", "codes_vb.txt"};

// Every file the program keeps in its place.
constexpr std::array<const char*, 10> kProgramFiles = {
    "settings.ini", "istvzn_b.txt", "codes_b.txt",    "istvzn_vb.txt",  "codes_vb.txt",
    "help.rtf",     "journal.db",   "journal.db-wal", "journal.db-shm", "tarilon.lock"};

// Larger than any list or guide; what is larger is no example of ours.
constexpr std::size_t kMaxCopiedSize = std::size_t{64} << 20;

bool is_installed_layout(const fs::path& program_dir) {
    std::error_code ec;
    return fs::is_regular_file(installed_examples_dir(program_dir) / "help.rtf", ec);
}

}  // namespace

fs::path installed_examples_dir(const fs::path& program_dir) {
    return (program_dir / ".." / "share" / "tarilon").lexically_normal();
}

bool directory_writable(const fs::path& dir) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path probe =
        dir / (".tarilon-write-probe-" + std::to_string(stamp) + "-" + std::to_string(counter.fetch_add(1)));
    try {
        if (!create_file_if_absent(probe)) {
            return false;
        }
    } catch (const std::system_error&) {
        return false;
    }
    std::error_code ec;
    fs::remove(probe, ec);
    return true;
}

bool directory_refuses_writes(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return false;
    }
#if defined(_WIN32)
    return ::_waccess(dir.c_str(), 2) != 0 && errno == EACCES;
#else
    return ::access(dir.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
#endif
}

FilesPlace choose_files_place(const fs::path& program_dir, const fs::path& user_data_dir) {
    if (!is_installed_layout(program_dir) && directory_writable(program_dir)) {
        return FilesPlace{program_dir, {}, true};
    }
    const fs::path examples = is_installed_layout(program_dir) ? installed_examples_dir(program_dir) : program_dir;
    return FilesPlace{user_data_dir, examples, false};
}

fs::path guide_dir(const FilesPlace& place) {
    std::error_code ec;
    if (!place.beside_program && !place.examples_dir.empty() &&
        fs::is_regular_file(place.examples_dir / "help.rtf", ec)) {
        return place.examples_dir;
    }
    return place.dir;
}

bool is_program_file(const fs::path& dir, const fs::path& path) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) {
        return false;
    }
    for (const char* name : kProgramFiles) {
        std::error_code name_ec;
        const fs::path own = fs::weakly_canonical(fs::absolute(dir / name, name_ec), name_ec);
        if (!name_ec && own == target) {
            return true;
        }
    }
    return false;
}

void prepare_files_place(const FilesPlace& place) {
    if (place.beside_program) {
        return;
    }
    std::error_code ec;
    fs::create_directories(place.dir, ec);
    if (ec || !fs::is_directory(place.dir, ec)) {
        throw Error(message(Msg::FilesFolderNotMade, {path_text(place.dir)}));
    }
    if (place.examples_dir.empty() || fs::equivalent(place.examples_dir, place.dir, ec)) {
        return;
    }
    for (const char* name : kCopiedFiles) {
        const fs::path target = place.dir / name;
        if (fs::exists(fs::symlink_status(target, ec))) {
            continue;
        }
        std::string content;
        try {
            content = read_file_bytes(place.examples_dir / name, kMaxCopiedSize);
        } catch (const std::system_error&) {
            continue;  // an example the installation lacks: the program reports the file when it needs it
        } catch (const Error&) {
            continue;  // no regular file, or far too large: not copied either
        }
        try {
            write_file_atomically(target, content);
        } catch (const std::system_error&) {
            // Best effort: a folder that takes no new file (read-only, full)
            // still serves every command that does not need this one, and
            // the one that does reports it missing.
        }
    }
}

}  // namespace tarilon
